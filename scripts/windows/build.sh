#!/usr/bin/env bash
# Cross-builds the Windows client (tpp.exe), the set-up tool
# (tpp-dbsetup.exe) and their test programs with the SDK of sdk.sh, gathers
# them with every DLL and Qt plugin they load into one folder, and packs
# that folder into the installer TPP-Setup-<version>.exe.
#
#   scripts/windows/build.sh          everything, into build-windows/
#   TPP_WIN_BUILD=/elsewhere scripts/windows/build.sh
#
# The result: build-windows/stage (the installed files) and
# build-windows/TPP-Setup-<version>.exe.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$WIN_ROOT/scripts/windows/sdk.sh"
STAGE="$BUILD/stage"

echo "== configuring the Windows build in $BUILD"
mkdir -p "$BUILD"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# the C libraries through the SDK's pkg-config files only, never the host's
export PKG_CONFIG_LIBDIR="$WIN_SDK/lib/pkgconfig" PKG_CONFIG_PATH=""
logged "$BUILD/configure.log" \
    cmake -S "$WIN_ROOT" -B "$BUILD/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" -DCMAKE_PREFIX_PATH="$WIN_SDK/qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${launcher[@]}"
echo "== building"
cmake --build "$BUILD/cmake" -j"$(nproc)"

# ------------------------------------------------------------------ stage
# Where the DLLs the programs load are found (the order counts).
DLL_DIRS=("$WIN_SDK/qt/bin" "$WIN_SDK/lib/mariadb" "$WIN_SDK/bin"
          "/usr/lib/gcc/x86_64-w64-mingw32/$MINGW_VERSION-posix" /usr/x86_64-w64-mingw32/lib)

# Copies into a folder every DLL a file loads that is not part of Windows
# and not already in the installed files, and those DLLs' own DLLs in turn.
stage_dlls() {   # stage_dlls <folder> <exe or dll>...
    local into=$1 queue=("${@:2}") f dll d
    while [ ${#queue[@]} -gt 0 ]; do
        f=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r dll; do
            [ -f "$STAGE/$dll" ] || [ -f "$into/$dll" ] && continue
            for d in "${DLL_DIRS[@]}"; do
                if [ -f "$d/$dll" ]; then
                    cp "$d/$dll" "$into/"
                    queue+=("$into/$dll")
                    break
                fi
            done
        done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
    done
}

echo "== gathering the installed files in $STAGE"
rm -rf "$STAGE"
mkdir -p "$STAGE"
cp "$BUILD/cmake/tpp.exe" "$BUILD/cmake/tpp-dbsetup.exe" "$STAGE/"
cp -r "$BUILD/cmake/report" "$BUILD/cmake/assets" "$STAGE/"
# the server's scripts the set-up tool runs, nothing of the build beside them
for d in schema reference procedures; do
    mkdir -p "$STAGE/server/$d"
    cp "$BUILD/cmake/server/$d"/*.sql "$STAGE/server/$d/"
done
plugins=()
for p in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll \
         imageformats/qjpeg.dll imageformats/qico.dll; do
    if [ -f "$WIN_SDK/qt/plugins/$p" ]; then
        mkdir -p "$STAGE/$(dirname "$p")"
        cp "$WIN_SDK/qt/plugins/$p" "$STAGE/$p"
        plugins+=("$STAGE/$p")
    fi
done
stage_dlls "$STAGE" "$STAGE/tpp.exe" "$STAGE/tpp-dbsetup.exe" "${plugins[@]}"
cat > "$STAGE/tpp.ini.contoh" <<'INI'
; Contoh file pengaturan. Salin menjadi tpp.ini di folder ini (untuk semua
; pengguna komputer ini) atau di %APPDATA%\tpp (untuk satu pengguna), lalu
; isi alamat server basis data kota.
[server]
host=db.kota.go.id
port=3306
database=tpp
; ssl=1
; ssl_ca=C:\Program Files\TPP\ca.pem
INI
sed -i 's/$/\r/' "$STAGE/tpp.ini.contoh"

# the test programs, for test.sh: the installed files' DLLs (on Wine's
# path) and, beside them, the DLLs only tests load (Qt Test)
rm -rf "$BUILD/tests"
mkdir -p "$BUILD/tests"
cp "$BUILD"/cmake/tests/*.exe "$BUILD/tests/"
stage_dlls "$BUILD/tests" "$BUILD"/tests/*.exe
# Qt's plugins are the installed files' (Wine hands no QT_ variable on)
printf '[Paths]\r\nPlugins = ../stage\r\n' > "$BUILD/tests/qt.conf"

# ------------------------------------------------------------------ installer
echo "== installer"
out="$BUILD/TPP-Setup-$VERSION.exe"
makensis -V2 -DVERSION="$VERSION" -DSTAGE="$STAGE" -DOUTFILE="$out" "$WIN_ROOT/scripts/windows/installer.nsi"
echo "== $(basename "$out"): $(du -h "$out" | cut -f1)"
