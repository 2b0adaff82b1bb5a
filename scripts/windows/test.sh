#!/usr/bin/env bash
# Tries the Windows build under Wine:
#   1. the client's test programs (offscreen platform) against the local
#      MariaDB instance over TCP, one by one, with a summary;
#   2. the installer: a silent install, the installed client started on
#      Xvfb and a screenshot of its login screen, a silent uninstall that
#      leaves tpp.ini behind.
#
#   scripts/windows/test.sh                 everything (builds first if needed)
#   scripts/windows/test.sh -R <regex>      only the test programs matching
#   scripts/windows/test.sh --no-tests      only the installer
#
# The Wine prefix lives in the SDK's cache folder; the screenshot and the
# test logs in build-windows/wine/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$WIN_ROOT/scripts/lib.sh"

BUILD=${TPP_WIN_BUILD:-$WIN_ROOT/build-windows}
OUT="$BUILD/wine"
regex=.
run_tests=1
while [ $# -gt 0 ]; do
    case "$1" in
        -R) regex=$2; shift 2 ;;
        --no-tests) run_tests=0; shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

[ -f "$BUILD/stage/tpp.exe" ] || "$WIN_ROOT/scripts/windows/build.sh"
VERSION=$(sed -n 's/^project(tpp VERSION \([0-9.]*\).*/\1/p' "$WIN_ROOT/CMakeLists.txt")
mkdir -p "$OUT"

export WINEPREFIX="$WIN_CACHE/wine" WINEARCH=win64 WINEDEBUG=-all
# no downloads of Wine's .NET and HTML engines, which nothing here needs
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== making the Wine prefix"
    wineboot -i >/dev/null 2>&1
fi
winpath() { winepath -w "$1" 2>/dev/null; }

start_database
failed=0
if [ $run_tests = 1 ]; then
    # The tests' administrative account reaches the instance over TCP, as
    # Windows programs cannot use its socket: an account of its own with a
    # password kept in the instance's folder.
    admin_ini="$TPP_DATA/wine-admin.ini"
    if [ ! -f "$admin_ini" ]; then
        pw=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
        mariadb --socket="$TPP_DATA/mariadb.sock" -uroot -e "
            CREATE OR REPLACE USER 'tpp_wine'@'127.0.0.1' IDENTIFIED BY '$pw';
            GRANT ALL PRIVILEGES ON *.* TO 'tpp_wine'@'127.0.0.1' WITH GRANT OPTION;"
        umask 077
        printf '[server]\nhost=127.0.0.1\nport=%s\nuser=tpp_wine\npassword=%s\n' "$TPP_PORT" "$pw" > "$admin_ini"
    fi
    client_ini="$OUT/test-server.ini"
    write_client_settings "$client_ini" tpp_test
    export TPP_TEST_SETTINGS=$(winpath "$client_ini") TPP_TEST_ADMIN_SETTINGS=$(winpath "$admin_ini")
    export TPP_TEST_DATA=$(winpath "$TPP_DATA") QT_QPA_PLATFORM=offscreen
    # Wine passes the variables above on to the Windows programs
    export WINEPATH="$(winpath "$BUILD/stage")"

    passed=() failures=()
    echo "== test programs under Wine"
    for exe in "$BUILD"/tests/*.exe; do
        name=$(basename "$exe" .exe)
        [[ "$name" =~ $regex ]] || continue
        started=$(date +%s)
        if (cd "$BUILD/tests" && timeout 900 wine "$exe" >"$OUT/$name.log" 2>&1); then
            passed+=("$name")
            echo "   passed  $name ($(( $(date +%s) - started )) s)"
        else
            failures+=("$name")
            echo "   FAILED  $name ($(( $(date +%s) - started )) s): $(grep -m1 '^FAIL!' "$OUT/$name.log" || tail -1 "$OUT/$name.log")"
        fi
    done
    echo "== ${#passed[@]} passed, ${#failures[@]} failed under Wine (logs in $OUT)"
    [ ${#failures[@]} -eq 0 ] || failed=1
fi

# ------------------------------------------------------------------ installer
setup="$BUILD/TPP-Setup-$VERSION.exe"
target="$WINEPREFIX/drive_c/Program Files/TPP"
echo "== installing $(basename "$setup") under Wine"
wine "$setup" /S /SERVER=127.0.0.1 /PORT="$TPP_PORT" /DATABASE=tpp >/dev/null 2>&1
for f in tpp.exe tpp-dbsetup.exe Qt6Core.dll libmariadb.dll platforms/qwindows.dll tpp.ini uninstall.exe; do
    [ -f "$target/$f" ] || { echo "   missing after install: $f"; failed=1; }
done
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TPP/TPP.lnk" ] \
    || { echo "   no Start-menu entry"; failed=1; }

echo "== the installed client's login screen on Xvfb"
shot="$OUT/login.png"
rm -f "$shot"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x800x24" bash -c \
    "wine '$target/tpp.exe' >/dev/null 2>&1 & sleep 20; import -window root '$shot'; wineserver -k" || true
[ -s "$shot" ] && echo "   $shot" || { echo "   no screenshot"; failed=1; }

echo "== an upgrade keeps tpp.ini"
echo "; kept" >> "$target/tpp.ini"
wine "$setup" /S >/dev/null 2>&1
grep -q '^; kept' "$target/tpp.ini" || { echo "   tpp.ini was replaced"; failed=1; }

echo "== uninstalling"
wine "$target/uninstall.exe" /S _?="$(winpath "$target")" >/dev/null 2>&1
left=$(cd "$target" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./tpp.ini " ] || { echo "   left behind: $left"; failed=1; }
rm -rf "$target"

exit $failed
