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
# The tests' administrative account reaches the instance over TCP, as
# Windows programs cannot use its socket. It stands in for root on the
# socket of the Linux run and needs what root has there: the tests and the
# set-up make databases, accounts, roles and grants (MariaDB lets an
# account grant on a database only what it holds on that database by name
# or on *.*, not through a pattern such as tpp\_test%), switch the general
# log (SUPER) and read the server's own tables. So it holds all privileges,
# but only on this test instance, from the loopback address, with a random
# password in a file of mode 600, and only for this run: it is made here
# and dropped with its file when the script ends. The users' accounts the
# tests sign in with hold EXECUTE only.
admin_ini="$TPP_DATA/wine-admin.ini"
drop_admin() {
    mariadb --socket="$TPP_DATA/mariadb.sock" -uroot -e "DROP USER IF EXISTS 'tpp_wine'@'127.0.0.1'" 2>/dev/null || true
    rm -f "$admin_ini"
}
trap drop_admin EXIT
pw=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
mariadb --socket="$TPP_DATA/mariadb.sock" -uroot -e "
    CREATE OR REPLACE USER 'tpp_wine'@'127.0.0.1' IDENTIFIED BY '$pw';
    GRANT ALL PRIVILEGES ON *.* TO 'tpp_wine'@'127.0.0.1' WITH GRANT OPTION;"
(umask 077; printf '[server]\nhost=127.0.0.1\nport=%s\nuser=tpp_wine\npassword=%s\n' "$TPP_PORT" "$pw" > "$admin_ini")
if [ $run_tests = 1 ]; then
    client_ini="$OUT/test-server.ini"
    write_client_settings "$client_ini" tpp_test
    export TPP_TEST_SETTINGS=$(winpath "$client_ini") TPP_TEST_ADMIN_SETTINGS=$(winpath "$admin_ini")
    export TPP_TEST_DATA=$(winpath "$TPP_DATA")
    # Wine passes the variables above on to the Windows programs, but none
    # named QT_...: the offscreen platform goes into the prefix's user
    # environment for the tests' run, the plugins' folder into the tests'
    # qt.conf (build.sh)
    export WINEPATH="$(winpath "$BUILD/stage")"
    # The offscreen platform of a Windows build reads its fonts from one
    # folder, not from the system: the folder of the reports' metric twins
    # of Arial, as the Linux tests use them. The reports' layout and CSV
    # are also tried once on the Windows platform itself (below), which
    # measures with the system's Arial as the installed client does.
    fontdir=$(dirname "$(fc-match -f '%{file}' 'Liberation Sans')")
    wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /d "$(winpath "$fontdir")" /f >/dev/null 2>&1

    passed=() failures=()
    run_test() {   # <program> <platform> <label>
        local name=$1 started
        started=$(date +%s)
        rm -f "$OUT/$3.log"
        wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /t REG_SZ /d "$2" /f >/dev/null 2>&1
        if (cd "$BUILD/tests" && timeout 900 wine "$name.exe" -o "$(winpath "$OUT/$3.log"),txt" \
                >"$OUT/$3.out" 2>&1); then
            passed+=("$3")
            echo "   passed  $3 ($(( $(date +%s) - started )) s)"
        else
            failures+=("$3")
            echo "   FAILED  $3 ($(( $(date +%s) - started )) s): $(grep -m1 -A1 '^FAIL!' "$OUT/$3.log" 2>/dev/null | tr -s ' \n' ' ' || tail -1 "$OUT/$3.out")"
        fi
    }
    echo "== test programs under Wine"
    for exe in "$BUILD"/tests/*.exe; do
        name=$(basename "$exe" .exe)
        [[ "$name" =~ $regex ]] || continue
        run_test "$name" offscreen "$name"
    done
    echo "== the reports' layout and CSV on the Windows platform (Xvfb)"
    export DISPLAY=:$((90 + RANDOM % 100))
    Xvfb "$DISPLAY" -screen 0 1280x800x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 2
    for name in reporting_test_layout reporting_test_csv; do
        [[ "$name" =~ $regex ]] && run_test "$name" windows "$name.windows"
    done
    wineserver -k 2>/dev/null || true
    kill $xvfb 2>/dev/null || true
    unset DISPLAY
    wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f >/dev/null 2>&1
    wine reg delete 'HKCU\Environment' /v QT_QPA_FONTDIR /f >/dev/null 2>&1
    echo "== ${#passed[@]} passed, ${#failures[@]} failed under Wine (logs in $OUT)"
    [ ${#failures[@]} -eq 0 ] || failed=1
fi

# ------------------------------------------------------------------ installer
setup="$BUILD/TPP-Setup-$VERSION.exe"
target="$WINEPREFIX/drive_c/Program Files/TPP"
echo "== installing $(basename "$setup") under Wine"
# (wine may return before the installer's processes end: wineserver -w waits)
wine "$setup" /S /SERVER=127.0.0.1 /PORT="$TPP_PORT" /DATABASE=tpp >/dev/null 2>&1
wineserver -w
for f in tpp.exe tpp-dbsetup.exe Qt6Core.dll libmariadb.dll platforms/qwindows.dll tpp.ini uninstall.exe; do
    [ -f "$target/$f" ] || { echo "   missing after install: $f"; failed=1; }
done
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TPP/TPP.lnk" ] \
    || { echo "   no Start-menu entry"; failed=1; }

# the database the installed client is pointed at, made by the installed
# set-up tool over TCP as an office's administrator would
if [ -z "$(mariadb --socket="$TPP_DATA/mariadb.sock" -uroot -N -e "SHOW DATABASES LIKE 'tpp'")" ]; then
    echo "== the database tpp made by the installed tpp-dbsetup.exe"
    wine "$target/tpp-dbsetup.exe" --admin-settings "$(winpath "$admin_ini")" --database tpp --create --quiet \
        >"$OUT/dbsetup.log" 2>&1 || { echo "   tpp-dbsetup.exe failed: $(tail -1 "$OUT/dbsetup.log")"; failed=1; }
fi

echo "== the installed client's login screen on Xvfb"
shot="$OUT/login.png"
rm -f "$shot"
# the first start of a prefix on a new display is slow: the picture is
# taken once the screen is no longer black, within a minute
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
    wine '$target/tpp.exe' >/dev/null 2>&1 &
    for i in \$(seq 12); do
        sleep 5
        import -window root '$shot'
        [ \"\$(convert '$shot' -format '%[fx:maxima]' info:)\" != 0 ] && break
    done
    sleep 3
    import -window root '$shot'   # the window drawn whole
    wineserver -k" || true
[ -s "$shot" ] && echo "   $shot" || { echo "   no screenshot"; failed=1; }

echo "== an upgrade keeps tpp.ini"
echo "; kept" >> "$target/tpp.ini"
wine "$setup" /S >/dev/null 2>&1
wineserver -w
grep -q '^; kept' "$target/tpp.ini" || { echo "   tpp.ini was replaced"; failed=1; }

echo "== uninstalling"
wine "$target/uninstall.exe" /S _?="$(winpath "$target")" >/dev/null 2>&1
wineserver -w
left=$(cd "$target" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./tpp.ini " ] || { echo "   left behind: $left"; failed=1; }
rm -rf "$target"

exit $failed
