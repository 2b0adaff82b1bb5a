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
    local launcher=()
    # a compiler cache, where the machine has one, speeds up rebuilds
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$TPP_ROOT" -B "$TPP_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
    cmake --build "$TPP_BUILD" -j"$(nproc)"
}

mariadb_bin() {
    for b in mariadbd mysqld; do
        for d in /usr/sbin /usr/bin /usr/libexec; do [ -x "$d/$b" ] && { echo "$d/$b"; return; }; done
    done
    echo "mariadbd not found" >&2; return 1
}

# A certificate authority and a server certificate for 127.0.0.1, so that
# connections can be made (and tested) over TLS; the instance offers TLS but
# does not demand it.
prepare_certificates() {
    local dir="$TPP_DATA/tls"
    [ -s "$dir/server-cert.pem" ] && return 0
    mkdir -p "$dir"
    (
        cd "$dir"
        openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=TPP local CA" \
            -keyout ca-key.pem -out ca.pem >/dev/null 2>&1
        openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server-key.pem -out server.csr >/dev/null 2>&1
        printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > san.ext
        openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
            -extfile san.ext -out server-cert.pem >/dev/null 2>&1
        rm -f server.csr san.ext
    )
}

# The settings the instance runs with: every user of the system logs in with
# the ed25519 authentication plugin; too many wrong passwords in a row block
# an account (the server does not count connections from the loopback
# address itself; see docs/security.md).
TPP_SERVER_OPTIONS=(--plugin-load-add=auth_ed25519 --max-password-errors=5)

# Starts a private MariaDB instance on 127.0.0.1:$TPP_PORT with its data in $TPP_DATA.
# The root account of that instance is reachable only through its socket.
start_database() {
    local sock="$TPP_DATA/mariadb.sock"
    # the server's own temporary folder: nothing else cleans it up under it
    mkdir -p "$TPP_DATA" "$TPP_DATA/tmp"
    prepare_certificates
    if [ -S "$sock" ] && mariadb-admin --socket="$sock" -uroot ping >/dev/null 2>&1; then
        # an instance started with other settings (an earlier version's) is restarted
        if [ "$(mariadb --socket="$sock" -uroot -N -e "SELECT CONCAT(@@plugin_dir LIKE '$TPP_DATA/%', ':', @@max_password_errors, ':',
                   (SELECT COUNT(*) FROM information_schema.PLUGINS WHERE PLUGIN_NAME = 'ed25519' AND PLUGIN_STATUS = 'ACTIVE'))" \
                   2>/dev/null)" = "0:5:1" ]; then
            return 0
        fi
        echo "== restarting MariaDB with the project's settings"
        stop_database
        for _ in $(seq 1 120); do [ -S "$sock" ] || break; sleep 0.25; done
    fi
    if [ ! -d "$TPP_DATA/db/mysql" ]; then
        echo "== creating the database instance in $TPP_DATA"
        mariadb-install-db --no-defaults --user="$(id -un)" --datadir="$TPP_DATA/db" \
            --auth-root-authentication-method=socket --skip-test-db >"$TPP_DATA/install.log" 2>&1
    fi
    echo "== starting MariaDB on port $TPP_PORT"
    "$(mariadb_bin)" --no-defaults --user="$(id -un)" --datadir="$TPP_DATA/db" \
        --socket="$sock" --port="$TPP_PORT" --bind-address=127.0.0.1 \
        "${TPP_SERVER_OPTIONS[@]}" \
        --ssl-ca="$TPP_DATA/tls/ca.pem" --ssl-cert="$TPP_DATA/tls/server-cert.pem" --ssl-key="$TPP_DATA/tls/server-key.pem" \
        --pid-file="$TPP_DATA/mariadb.pid" --log-error="$TPP_DATA/mariadb.err" --tmpdir="$TPP_DATA/tmp" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --innodb-buffer-pool-size=512M --innodb-flush-log-at-trx-commit=2 \
        --max-connections=300 --skip-name-resolve >/dev/null 2>&1 &
    wait_until 60 "MariaDB did not start" "$TPP_DATA/mariadb.err" server_alive "$sock"
}

server_alive() { mariadb-admin --socket="$1" -uroot ping >/dev/null 2>&1; }

# Waits up to $1 seconds for a command to succeed; else says what failed,
# names the log and shows its end.
wait_until() {
    local seconds=$1 what=$2 log=$3
    shift 3
    for _ in $(seq 1 $((seconds * 2))); do
        "$@" && return 0
        sleep 0.5
    done
    echo "$what; see $log" >&2
    tail -20 "$log" >&2 || true
    return 1
}

stop_database() {
    local sock="$TPP_DATA/mariadb.sock"
    mariadb-admin --socket="$sock" -uroot shutdown >/dev/null 2>&1 || true
}

# The settings file of the set-up's administrative route: root through the
# instance's socket (no password; only the owner of the folder can use it).
admin_settings() {
    local admin="$TPP_DATA/admin.ini"
    umask 077
    cat > "$admin" <<INI
[server]
socket=$TPP_DATA/mariadb.sock
user=root
INI
    echo "$admin"
}

# Writes a client settings file for the local instance: the server and the
# database, nothing else (every user logs in with the own NIP and password).
write_client_settings() {
    local settings=$1 database=$2 sock="$TPP_DATA/mariadb.sock"
    # the shared application account of earlier versions goes (its password
    # lay in the instance's folder)
    mariadb --socket="$sock" -uroot -e "DROP USER IF EXISTS 'tpp'@'127.0.0.1', 'tpp'@'localhost'" 2>/dev/null || true
    rm -f "$TPP_DATA/app-password"
    umask 077
    mkdir -p "$(dirname "$settings")"
    cat > "$settings" <<INI
[server]
host=127.0.0.1
port=$TPP_PORT
database=$database
INI
}

# Drops the accounts and roles of test databases that no longer exist
# (a test database drops its own accounts when it is made again).
forget_dropped_test_databases() {
    local sock="$TPP_DATA/mariadb.sock"
    mariadb --socket="$sock" -uroot -N -e "
        SELECT CONCAT(IF(g.Host = '', 'DROP ROLE IF EXISTS ', 'DROP USER IF EXISTS '), QUOTE(g.User),
                      IF(g.Host = '', '', CONCAT('@', QUOTE(g.Host))), ';')
          FROM mysql.global_priv g
         WHERE g.User LIKE 'tpp\\_test\\_%.%'
           AND NOT EXISTS (SELECT 1 FROM information_schema.SCHEMATA s
                            WHERE s.SCHEMA_NAME = SUBSTRING_INDEX(g.User, '.', 1))" \
        | mariadb --socket="$sock" -uroot
}
