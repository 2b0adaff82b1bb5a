# Shared settings of the Windows scripts: versions, folders, the cross
# tool chain. Sourced, not run.
set -euo pipefail

WIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
QT_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/+.*//; s/-.*//')
QT_VERSION=${QT_VERSION:-6.4.2}
MINGW_VERSION=$(x86_64-w64-mingw32-g++-posix -dumpversion 2>/dev/null | sed 's/-.*//' || true)
MINGW_VERSION=${MINGW_VERSION:-12}
# the cache folder: outside the tree, one per set of versions
WIN_CACHE=${TPP_WINSDK:-${XDG_CACHE_HOME:-$HOME/.cache}/tpp-winsdk}
WIN_SDK="$WIN_CACHE/sdk-qt$QT_VERSION-mingw$MINGW_VERSION-v1"
WIN_SRC="$WIN_CACHE/src"
WIN_BUILD="$WIN_CACHE/build"
WIN_TOOLCHAIN="$WIN_SDK/mingw-toolchain.cmake"
# the Windows build of this tree (build.sh) and the program's version
BUILD=${TPP_WIN_BUILD:-$WIN_ROOT/build-windows}
VERSION=$(sed -n 's/^project(tpp VERSION \([0-9.]*\).*/\1/p' "$WIN_ROOT/CMakeLists.txt")

# Runs a build step with its output in a log file; on failure shows the
# end of the log.
logged() {   # logged <log file> <command...>
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "FAILED: $*" >&2
        tail -30 "$log" >&2
        return 1
    fi
}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# The cross compiler, the installer builder, Wine and the source lines of
# the Debian archive the machine already uses.
install_cross_tools() {
    local need=() p update=0
    for p in g++-mingw-w64-x86-64-posix mingw-w64-tools nsis wine64 dpkg-dev cmake ninja-build qt6-base-dev-tools \
             qt6-base-dev xvfb xauth imagemagick autoconf automake libtool make fonts-liberation2; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
    done
    if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
        echo "== adding the Debian source lines (for apt-get source)"
        # the main archive only: the security archive serves no sources
        awk 'BEGIN{RS=""} NR==1' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' \
            | as_root tee /etc/apt/sources.list.d/tpp-src.sources >/dev/null
        update=1
    fi
    if [ ${#need[@]} -gt 0 ] || [ $update = 1 ]; then
        as_root apt-get update -qq
    fi
    if [ ${#need[@]} -gt 0 ]; then
        echo "== installing: ${need[*]}"
        DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq "${need[@]}" >/dev/null
    fi
}

write_toolchain() {
    mkdir -p "$WIN_SDK"
    cat > "$WIN_TOOLCHAIN" <<CMAKE
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $WIN_SDK $WIN_SDK/qt)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
CMAKE
}
