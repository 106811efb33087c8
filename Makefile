# Thin entry points; the build itself lives in CMake.
.PHONY: play test tsan bench deps screenshots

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
