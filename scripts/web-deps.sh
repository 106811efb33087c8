#!/usr/bin/env bash
# Builds the libraries the web build links, for WebAssembly, from Debian's source
# packages: SDL2, SQLite (its amalgamation), the few files of Nettle the cipher uses, fmt
# and Box2D. Sources come through `apt-get source` with a private source list (the system's
# lists stay as they are); the libraries are built once, side by side, and kept under
# build/web-deps/, so a second run only checks. The header-only libraries (GLM, nlohmann
# JSON, utfcpp, CLI11, stb) and fmt's headers are the system's, linked into one include folder so the
# system's C headers stay out of sight.
#
#   scripts/web-deps.sh [DEPS_DIR]     (default build/web-deps)
#
# With RR_WEB_CACHE set (CI sets ~/.cache/robot-rescue), build/web-deps is a link to a
# folder there named by a hash of this script, its inputs and the emscripten package, so
# another clone on the machine finds the libraries built, and a changed script builds anew.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
. scripts/web-env.sh
jobs="$WEB_JOBS"

if [ $# -eq 0 ] && [ -n "${RR_WEB_CACHE:-}" ] && [ ! -d build/web-deps -o -L build/web-deps ]; then
    key="$( (cat scripts/web-deps.sh scripts/web-env.sh cmake/web/sdl2-checks.cmake
             dpkg-query -W emscripten 2>/dev/null || true) | sha256sum | cut -c1-16)"
    mkdir -p "$RR_WEB_CACHE" build
    # Only the current key's libraries are kept.
    find "$RR_WEB_CACHE" -maxdepth 1 -name 'web-deps-*' ! -name "web-deps-$key" -exec rm -rf {} +
    mkdir -p "$RR_WEB_CACHE/web-deps-$key"
    ln -sfn "$RR_WEB_CACHE/web-deps-$key" build/web-deps
fi
deps="${1:-$root/build/web-deps}"
mkdir -p "$deps"
deps="$(cd "$deps" && pwd)"
prefix="$deps/prefix"

say() { echo "web-deps: $*"; }

# --- The sources, from Debian.
apt_dir="$deps/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root")
fetch_sources() {
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
    if [ ! -f "$apt_dir/sources.list" ]; then
        # The deb-src twins of the system's Debian sources (the security archive's sources
        # are not mirrored everywhere; the release's serve).
        local codename
        codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
        cat > "$apt_dir/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename-updates main
EOF
    fi
    if [ -z "$(ls "$apt_dir/lists" | grep -i sources || true)" ]; then
        say "reading Debian's source lists"
        apt-get "${apt_opts[@]}" update -qq
    fi
    local pkg
    for pkg in "$@"; do
        if ! ls -d "$deps/src/$pkg"-*/ >/dev/null 2>&1; then
            say "fetching the source of $pkg"
            (cd "$deps/src" && apt-get "${apt_opts[@]}" source -qq "$pkg" >/dev/null)
        fi
    done
}

src_dir() { ls -d "$deps/src/$1"-*/ | head -1; }

# --- The header-only libraries.
headers() {
    mkdir -p "$prefix/include"
    local h
    for h in glm nlohmann utf8cpp utf8 utf8.h CLI stb fmt; do
        [ -e "$prefix/include/$h" ] || ln -s "/usr/include/$h" "$prefix/include/$h"
    done
}

# Writes standard input to FILE unless FILE already says the same, so a header written
# again keeps its time and the game is not built again for it.
keep_if_same() {
    local tmp="$1.new"
    cat > "$tmp"
    if cmp -s "$tmp" "$1"; then rm -f "$tmp"; else mv "$tmp" "$1"; fi
}

# emscripten 3.1.6's libc++ has the coroutines of C++20 only as <experimental/coroutine>;
# clang 14 takes them from std:: as well, so <coroutine> names them there.
coroutine_header() {
    keep_if_same "$prefix/include/coroutine" <<'EOF2'
#pragma once
// <coroutine> over this libc++'s <experimental/coroutine> (made by scripts/web-deps.sh).
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
EOF2
}

# Its <charconv> reads integers only; the floating-point from_chars of C++17 is added over
# strtod (the page runs in the "C" locale), with from_chars' own rules: no leading space
# or '+', the longest number that fits, and the errors it gives.
charconv_header() {
    keep_if_same "$prefix/include/charconv" <<'EOF2'
#pragma once
// <charconv> with floating-point from_chars (made by scripts/web-deps.sh).
#include_next <charconv>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
namespace std {
namespace rr_web {
template <class T, class Parse>
from_chars_result parse_float(const char* first, const char* last, T& value, Parse parse) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T v = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc()};
}
}  // namespace rr_web
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return rr_web::parse_float(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return rr_web::parse_float(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
}  // namespace std
EOF2
}

# A CMake project built with emcmake and installed into the prefix: NAME SOURCE ARGS...
cmake_library() {
    local src="$2" b="$deps/build/$1"
    shift 2
    emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    cmake --install "$b" >>"$b.log" 2>&1
}

build_sdl2() {
    [ -f "$prefix/lib/libSDL2.a" ] && return
    say "building SDL2"
    # Its configure checks answered beforehand; only what the game uses (the video, events,
    # audio and timers), not its renderers, joysticks, haptics or sensors.
    cmake_library sdl2 "$(src_dir libsdl2)" -C "$root/cmake/web/sdl2-checks.cmake" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
        -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
        -DSDL_POWER=OFF
}

build_sqlite() {
    [ -f "$prefix/lib/libsqlite3.a" ] && return
    say "building SQLite"
    local src b
    src="$(src_dir sqlite3)"
    b="$deps/build/sqlite3"
    mkdir -p "$b"
    # The amalgamation is made by the source tree's own tools, natively.
    if [ ! -f "$b/sqlite3.c" ]; then
        (cd "$b" && "$src/configure" >"$b/configure.log" 2>&1 && make sqlite3.c >"$b/make.log" 2>&1) ||
            { tail -30 "$b"/*.log; exit 1; }
    fi
    emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED
    emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
    mkdir -p "$prefix/include"
    cp "$b/sqlite3.h" "$prefix/include/"
}

# The cipher needs PBKDF2-HMAC-SHA1 only (its random bytes come from getentropy): Nettle's
# nine files for it, built without Nettle's configure (no assembly, little-endian).
build_nettle() {
    [ -f "$prefix/lib/libnettle.a" ] && return
    say "building Nettle's PBKDF2-HMAC-SHA1"
    local src b f objs=()
    src="$(src_dir nettle)"
    b="$deps/build/nettle"
    mkdir -p "$b" "$prefix/include/nettle" "$prefix/lib"
    cp "$src"/*.h "$prefix/include/nettle/"
    for f in pbkdf2 pbkdf2-hmac-sha1 hmac hmac-sha1 sha1 sha1-compress sha1-meta write-be32 memxor; do
        emcc -O2 -c "$src/$f.c" -I"$prefix/include" -o "$b/$f.o"
        objs+=("$b/$f.o")
    done
    emar rcs "$prefix/lib/libnettle.a" "${objs[@]}"
}

# Debian's libstb, for the web: the implementations of the stb headers the game uses.
build_stb() {
    [ -f "$prefix/lib/libstb.a" ] && return
    say "building stb"
    local b="$deps/build/stb"
    mkdir -p "$b"
    cat > "$b/stb.c" <<'EOF2'
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
EOF2
    emcc -O2 -c "$b/stb.c" -I/usr/include/stb -o "$b/stb.o"
    emar rcs "$prefix/lib/libstb.a" "$b/stb.o"
}

# fmt compiled once, as the native build links it, instead of into every file that
# formats (header-only it costs each of them about a third more time). Its source is the
# Debian package of the system's fmt headers, which the game includes.
build_fmt() {
    [ -f "$prefix/lib/libfmt.a" ] && return
    say "building fmt"
    local src b
    src="$(src_dir fmtlib)"
    b="$deps/build/fmt"
    mkdir -p "$b"
    em++ -O2 -std=c++20 -fwasm-exceptions -c "$src/src/format.cc" -isystem "$prefix/include" -o "$b/format.o"
    emar rcs "$prefix/lib/libfmt.a" "$b/format.o"
}

build_box2d() {
    [ -f "$prefix/lib/libbox2d.a" ] && return
    say "building Box2D"
    cmake_library box2d "$(src_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF -DBUILD_SHARED_LIBS=OFF
}

# Each library is built by a job of its own (their configure steps and SQLite's single
# large file are serial); a failing one prints its log's end and fails the script.
in_parallel() {
    local pids=() f status=0 i=0
    for f in "$@"; do
        "$f" &
        pids+=($!)
    done
    for f in "$@"; do
        wait "${pids[$i]}" || { echo "web-deps: $f failed" >&2; status=1; }
        i=$((i + 1))
    done
    return $status
}

if ! command -v emcc >/dev/null; then
    echo "web-deps: emcc not found; scripts/install-deps.sh web installs Debian's emscripten" >&2
    exit 1
fi
mkdir -p "$deps/build" "$prefix/lib"
need=()
[ -f "$prefix/lib/libSDL2.a" ] || need+=(libsdl2)
[ -f "$prefix/lib/libsqlite3.a" ] || need+=(sqlite3)
[ -f "$prefix/lib/libnettle.a" ] || need+=(nettle)
[ -f "$prefix/lib/libbox2d.a" ] || need+=(box2d)
[ -f "$prefix/lib/libfmt.a" ] || need+=(fmtlib)
[ ${#need[@]} -eq 0 ] || fetch_sources "${need[@]}"
headers
coroutine_header
charconv_header
in_parallel build_sdl2 build_sqlite build_nettle build_box2d build_stb build_fmt
if [ -L "$root/build/web-deps" ] && [ "$(cd "$deps" && pwd -P)" = "$(cd "$root/build/web-deps" && pwd -P)" ]; then
    # In the machine's cache only the libraries are kept (some 7 MB, not 300).
    rm -rf "$deps/src" "$deps/build" "$deps/apt"
fi
say "ready in $prefix"
