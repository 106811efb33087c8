# Sourced by the web scripts: the environment Debian's emscripten needs here.
# shellcheck shell=bash
export NODE_PATH=/usr/share/nodejs
# Debian ships emscripten's system libraries (libc, libc++, libGL, ... in every variant)
# prebuilt in a frozen cache. Ours is writable, so a variant it lacks can still be built,
# and starts as links to the frozen one's files, so none is built that is already there.
export EM_CACHE="${EM_CACHE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/em-cache}"
export EM_FROZEN_CACHE=""
if [ ! -e "$EM_CACHE/sysroot_install.stamp" ] && [ -d /usr/share/emscripten/cache/sysroot ]; then
    mkdir -p "$EM_CACHE"
    cp -rs /usr/share/emscripten/cache/. "$EM_CACHE/"
    rm -f "$EM_CACHE/cache.lock"  # a lock of its own, not the system's
fi
# Every core, unless told otherwise.
WEB_JOBS="${WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export WEB_JOBS
