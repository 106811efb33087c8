# Thin entry points; the build itself lives in CMake.
.PHONY: play test tsan bench deps screenshots web web-serve web-test web-bench

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

deps:
	./scripts/install-deps.sh

# Only the game itself: no tests, benchmarks or fuzzer.
play: deps
	cmake --preset release
	cmake --build --preset release --target robot-rescue
	./build/release/robot-rescue

test: deps
	cmake --preset ci
	cmake --build --preset ci
	ctest --test-dir build/ci --output-on-failure -j $(JOBS)

# The same suite built with ThreadSanitizer (optimised, no fuzzers, no benchmarks).
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release
	./scripts/run-benchmarks.sh build/release

# A picture of every screen into docs/screenshots/ (a window under xvfb-run).
screenshots: deps
	cmake --preset release
	cmake --build --preset release --target robot-rescue
	./scripts/make-screenshots.sh build/release/robot-rescue

# The game as a web page in build/web/ (Debian's emscripten; the libraries it links are
# built from Debian's sources once, into build/web-deps/).
web:
	./scripts/web-build.sh

# Serves build/web/ on a loopback port and prints the address.
web-serve:
	./scripts/web-serve.sh $(PORT)

# The page played in headless Chromium.
web-test: web
	./scripts/web-test.sh

# The mission's game-logic frame in WebAssembly (under node) beside the native one.
web-bench: web
	./scripts/web-bench.sh
