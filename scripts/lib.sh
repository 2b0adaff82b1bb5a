# Shared steps of the run and test commands: packages, build, local database.
# Sourced, not run.
set -euo pipefail

TPP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TPP_BUILD=${TPP_BUILD:-$TPP_ROOT/build}
TPP_PORT=${TPP_PORT:-30306}
TPP_DATA=${TPP_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/tpp-local}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
    local missing=()
    while read -r p; do
        case "$p" in ''|'#'*) continue ;; esac
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done < "$TPP_ROOT/scripts/packages.txt"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "== installing: ${missing[*]}"
        as_root apt-get update -qq
        # no service start from the package scripts: the project runs its own instance
        DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

build_project() {
    echo "== building"
    cmake -S "$TPP_ROOT" -B "$TPP_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$TPP_BUILD" -j"$(nproc)"
}

mariadb_bin() {
    for b in mariadbd mysqld; do
        for d in /usr/sbin /usr/bin /usr/libexec; do [ -x "$d/$b" ] && { echo "$d/$b"; return; }; done
    done
    echo "mariadbd not found" >&2; return 1
}

# Starts a private MariaDB instance on 127.0.0.1:$TPP_PORT with its data in $TPP_DATA.
# The root account of that instance is reachable only through its socket.
start_database() {
    local sock="$TPP_DATA/mariadb.sock"
    mkdir -p "$TPP_DATA"
    if [ -S "$sock" ] && mariadb-admin --socket="$sock" -uroot ping >/dev/null 2>&1; then
        return 0
    fi
    if [ ! -d "$TPP_DATA/db/mysql" ]; then
        echo "== creating the database instance in $TPP_DATA"
        mariadb-install-db --no-defaults --user="$(id -un)" --datadir="$TPP_DATA/db" \
            --auth-root-authentication-method=socket --skip-test-db >"$TPP_DATA/install.log" 2>&1
    fi
    echo "== starting MariaDB on port $TPP_PORT"
    "$(mariadb_bin)" --no-defaults --user="$(id -un)" --datadir="$TPP_DATA/db" \
        --socket="$sock" --port="$TPP_PORT" --bind-address=127.0.0.1 \
        --pid-file="$TPP_DATA/mariadb.pid" --log-error="$TPP_DATA/mariadb.err" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --innodb-buffer-pool-size=512M --innodb-flush-log-at-trx-commit=2 \
        --max-connections=300 --skip-name-resolve >/dev/null 2>&1 &
    for _ in $(seq 1 120); do
        mariadb-admin --socket="$sock" -uroot ping >/dev/null 2>&1 && return 0
        sleep 0.5
    done
    echo "MariaDB did not start; see $TPP_DATA/mariadb.err" >&2
    tail -20 "$TPP_DATA/mariadb.err" >&2 || true
    return 1
}

stop_database() {
    local sock="$TPP_DATA/mariadb.sock"
    mariadb-admin --socket="$sock" -uroot shutdown >/dev/null 2>&1 || true
}

# Makes sure the application account exists. Its password is made once per
# database instance and kept in the instance's folder (readable by the user
# alone); every settings file written here carries it.
ensure_app_account() {
    local settings=$1 database=$2
    local sock="$TPP_DATA/mariadb.sock" pwfile="$TPP_DATA/app-password" pw
    umask 077
    if [ ! -s "$pwfile" ]; then
        head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20 > "$pwfile"
    fi
    pw=$(cat "$pwfile")
    mariadb --socket="$sock" -uroot <<SQL
CREATE USER IF NOT EXISTS 'tpp'@'127.0.0.1' IDENTIFIED BY '$pw';
CREATE USER IF NOT EXISTS 'tpp'@'localhost' IDENTIFIED BY '$pw';
ALTER USER 'tpp'@'127.0.0.1' IDENTIFIED BY '$pw';
ALTER USER 'tpp'@'localhost' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON \`tpp%\`.* TO 'tpp'@'127.0.0.1';
GRANT ALL PRIVILEGES ON \`tpp%\`.* TO 'tpp'@'localhost';
SQL
    mkdir -p "$(dirname "$settings")"
    cat > "$settings" <<INI
[server]
host=127.0.0.1
port=$TPP_PORT
database=$database
user=tpp
password=$pw
INI
}
