#!/usr/bin/env bash
# Builds, once, everything the Windows build of the client needs, with the
# MinGW-w64 cross compiler of Debian: Qt (Core, Gui, Widgets, PrintSupport,
# Test, the Windows and offscreen platform plugins) from the sources of the
# very Qt version the host has, the MariaDB client library
# (TLS through Windows' own Schannel), zlib, libxlsxwriter, libdeflate and
# libsodium. Everything
# goes into a cache folder outside the tree, keyed by the versions; a cache
# that is complete is reused as it is.
#
#   scripts/windows/sdk.sh            builds (or reuses) the SDK, prints its folder
#   TPP_WINSDK=/somewhere scripts/windows/sdk.sh
#
# Needs root (or sudo) once, to install the cross compiler and to add the
# Debian source lines that `apt-get source` reads.
set -euo pipefail
source "$(dirname "$0")/common.sh"

started=$(date +%s)
install_cross_tools

if [ -f "$WIN_SDK/.complete" ]; then
    echo "== Windows SDK ready (cached): $WIN_SDK"
    exit 0
fi
mkdir -p "$WIN_SDK" "$WIN_SRC" "$WIN_BUILD"
write_toolchain

# The Debian source of a package, unpacked with Debian's patches (security
# fixes among them) applied.
fetch_source() {   # fetch_source <source package> <folder glob>
    local pkg=$1 glob=$2 dir p
    if ! compgen -G "$WIN_SRC/$glob" >/dev/null; then
        echo "== fetching the source of $pkg" >&2
        if ! (cd "$WIN_SRC" && apt-get source --download-only "$pkg" >"$WIN_SRC/$pkg.fetch.log" 2>&1); then
            echo "FAILED: the Debian archive gives no source of $pkg:" >&2
            grep -m3 '^E:' "$WIN_SRC/$pkg.fetch.log" >&2
            rm -f "$WIN_SRC/${pkg}"_*.dsc
            return 1
        fi
        for dsc in "$WIN_SRC/${pkg}"_*.dsc; do
            (cd "$WIN_SRC" && dpkg-source -x --skip-patches "$dsc" >/dev/null 2>&1)
        done
        dir=$(compgen -G "$WIN_SRC/$glob" | head -1)
        if [ -f "$dir/debian/patches/series" ]; then
            while read -r p _; do
                case "$p" in ''|'#'*) continue ;; esac
                patch -d "$dir" -p1 -s -N <"$dir/debian/patches/$p" >/dev/null || echo "   patch $p did not apply" >&2
            done <"$dir/debian/patches/series"
        fi
    fi
    compgen -G "$WIN_SRC/$glob" | head -1
}

# ---------------------------------------------------------------- zlib
if [ ! -f "$WIN_SDK/lib/libz.a" ]; then
    src=$(fetch_source zlib "zlib-1*")
    echo "== zlib"
    rm -rf "$WIN_BUILD/zlib"
    # the static library only (the Debian source has no Windows resource file)
    logged "$WIN_BUILD/zlib.log" cmake -S "$src" -B "$WIN_BUILD/zlib" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WIN_SDK"
    logged "$WIN_BUILD/zlib.log" cmake --build "$WIN_BUILD/zlib" -j"$(nproc)" --target zlibstatic
    mkdir -p "$WIN_SDK/include" "$WIN_SDK/lib"
    cp "$src/zlib.h" "$WIN_BUILD/zlib/zconf.h" "$WIN_SDK/include/"
    cp "$WIN_BUILD/zlib/libzlibstatic.a" "$WIN_SDK/lib/libz.a"
fi

# ---------------------------------------------------------------- libxlsxwriter
if [ ! -f "$WIN_SDK/lib/libxlsxwriter.a" ]; then
    src=$(fetch_source libxlsxwriter "libxlsxwriter-*")
    echo "== libxlsxwriter"
    rm -rf "$WIN_BUILD/xlsxwriter"
    logged "$WIN_BUILD/xlsxwriter.log" cmake -S "$src" -B "$WIN_BUILD/xlsxwriter" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WIN_SDK" -DBUILD_SHARED_LIBS=OFF \
        -DZLIB_INCLUDE_DIR="$WIN_SDK/include" -DZLIB_LIBRARY="$WIN_SDK/lib/libz.a"
    logged "$WIN_BUILD/xlsxwriter.log" cmake --build "$WIN_BUILD/xlsxwriter" -j"$(nproc)"
    logged "$WIN_BUILD/xlsxwriter.log" cmake --install "$WIN_BUILD/xlsxwriter"
fi

# ---------------------------------------------------------------- MariaDB client library
if [ ! -f "$WIN_SDK/lib/mariadb/libmariadb.dll" ]; then
    src=$(fetch_source mariadb "mariadb-10.11*")
    echo "== MariaDB Connector/C (from $(basename "$src"))"
    rm -rf "$WIN_BUILD/mariadb"
    logged "$WIN_BUILD/mariadb.log" cmake -S "$src/libmariadb" -B "$WIN_BUILD/mariadb" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WIN_SDK" -DWITH_SSL=SCHANNEL \
        -DWITH_UNIT_TESTS=OFF -DWITH_EXTERNAL_ZLIB=ON -DZLIB_INCLUDE_DIR="$WIN_SDK/include" \
        -DZLIB_LIBRARY="$WIN_SDK/lib/libz.a" -DWITH_CURL=OFF \
        -DCLIENT_PLUGIN_PVIO_NPIPE=STATIC \
        -DCLIENT_PLUGIN_CLIENT_ED25519=STATIC -DCLIENT_PLUGIN_CACHING_SHA2_PASSWORD=STATIC \
        -DCLIENT_PLUGIN_SHA256_PASSWORD=STATIC -DCLIENT_PLUGIN_MYSQL_CLEAR_PASSWORD=STATIC
    logged "$WIN_BUILD/mariadb.log" cmake --build "$WIN_BUILD/mariadb" -j"$(nproc)"
    logged "$WIN_BUILD/mariadb.log" cmake --install "$WIN_BUILD/mariadb"
fi

# ---------------------------------------------------------------- Qt
if [ ! -f "$WIN_SDK/qt/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; then
    src=$(fetch_source qt6-base "qt6-base-*")
    echo "== Qt $QT_VERSION base for Windows (the long step)"
    # Debian's source leaves out the Wintab header of tablet input, which
    # the program does not use: tablet events are configured out.
    qt_options=(-xplatform win32-g++ -qt-host-path /usr -prefix "$WIN_SDK/qt" -release -opensource -confirm-license
                -nomake examples -nomake tests -no-opengl -no-dbus -no-feature-sql -no-feature-network
                -no-feature-tabletevent
                -qt-zlib -qt-pcre -qt-harfbuzz -qt-freetype -qt-libpng -qt-doubleconversion -qt-libjpeg
                -- -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
                -DFEATURE_tabletevent=OFF)
    # A build cut short goes on where it stopped; a missing or changed
    # configuration is made again (CMake rebuilds what it changes).
    mkdir -p "$WIN_BUILD/qtbase"
    (
        cd "$WIN_BUILD/qtbase"
        if [ ! -f build.ninja ] || [ "$(cat .tpp-options 2>/dev/null)" != "${qt_options[*]}" ]; then
            logged "$WIN_BUILD/qtbase-configure.log" "$src/configure" "${qt_options[@]}"
            echo "${qt_options[*]}" > .tpp-options
        fi
        logged "$WIN_BUILD/qtbase-build.log" cmake --build . --parallel "$(nproc)"
        logged "$WIN_BUILD/qtbase-install.log" cmake --install .
    )
fi
# ---------------------------------------------------------------- libdeflate (the spreadsheet readers)
if [ ! -f "$WIN_SDK/lib/libdeflate.a" ]; then
    src=$(fetch_source libdeflate "libdeflate-*")
    echo "== libdeflate"
    rm -rf "$WIN_BUILD/libdeflate"
    cp -a "$src" "$WIN_BUILD/libdeflate"
    logged "$WIN_BUILD/libdeflate.log" make -C "$WIN_BUILD/libdeflate" -j"$(nproc)" CC=x86_64-w64-mingw32-gcc-posix \
        AR=x86_64-w64-mingw32-ar libdeflatestatic.lib
    mkdir -p "$WIN_SDK/include" "$WIN_SDK/lib"
    cp "$WIN_BUILD/libdeflate/libdeflate.h" "$WIN_SDK/include/"
    # the static library, named for MinGW's linker
    cp "$WIN_BUILD/libdeflate/libdeflatestatic.lib" "$WIN_SDK/lib/libdeflate.a"
fi

# ---------------------------------------------------------------- libsodium (password keys)
if [ ! -f "$WIN_SDK/lib/libsodium.a" ]; then
    src=$(fetch_source libsodium "libsodium-*")
    echo "== libsodium"
    # the Debian source carries no generated configure script
    [ -x "$src/configure" ] || logged "$WIN_BUILD/libsodium-autoreconf.log" autoreconf -fi "$src"
    rm -rf "$WIN_BUILD/libsodium"
    mkdir -p "$WIN_BUILD/libsodium"
    (
        cd "$WIN_BUILD/libsodium"
        logged "$WIN_BUILD/libsodium.log" "$src/configure" --host=x86_64-w64-mingw32 --prefix="$WIN_SDK" \
            --disable-shared --enable-static CC=x86_64-w64-mingw32-gcc-posix
        logged "$WIN_BUILD/libsodium-build.log" make -j"$(nproc)"
        logged "$WIN_BUILD/libsodium-install.log" make install
    )
    # the static library's users must say so, or its header asks for a DLL
    sed -i 's|^Cflags: -I${includedir}$|Cflags: -I${includedir} -DSODIUM_STATIC|' "$WIN_SDK/lib/pkgconfig/libsodium.pc"
fi

# ---------------------------------------------------------------- pkg-config files
# The project finds its C libraries through pkg-config, also in the cross
# build; the client library and libdeflate install none for Windows.
mkdir -p "$WIN_SDK/lib/pkgconfig"
cat > "$WIN_SDK/lib/pkgconfig/libmariadb.pc" <<PC
Name: libmariadb
Description: MariaDB Connector/C (Windows)
Version: 3.3
Cflags: -I$WIN_SDK/include/mariadb
Libs: -L$WIN_SDK/lib/mariadb -llibmariadb
PC
cat > "$WIN_SDK/lib/pkgconfig/libdeflate.pc" <<PC
Name: libdeflate
Description: libdeflate (Windows, static)
Version: 1
Cflags: -I$WIN_SDK/include
Libs: -L$WIN_SDK/lib -ldeflate
PC

touch "$WIN_SDK/.complete"
echo "== Windows SDK built in $(( ($(date +%s) - started) / 60 )) min: $WIN_SDK"
