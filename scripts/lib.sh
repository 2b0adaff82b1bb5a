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

# The instance's plugin folder: the system's plugins and the project's
# password function (build/plugin/tpp_kdf.so), which the set-up registers.
prepare_plugin_dir() {
    local dir="$TPP_DATA/plugin" sys
    mkdir -p "$dir"
    for sys in /usr/lib/mysql/plugin /usr/lib/mariadb/plugin /usr/lib64/mysql/plugin; do
        [ -d "$sys" ] || continue
        for f in "$sys"/*; do [ -e "$dir/$(basename "$f")" ] || ln -s "$f" "$dir/$(basename "$f")"; done
    done
    # a new file (not rewritten in place): a running server keeps its mapping
    install -m 0755 "$TPP_BUILD/plugin/tpp_kdf.so" "$dir/tpp_kdf.so"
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

# Starts a private MariaDB instance on 127.0.0.1:$TPP_PORT with its data in $TPP_DATA.
# The root account of that instance is reachable only through its socket.
start_database() {
    local sock="$TPP_DATA/mariadb.sock"
    # the server's own temporary folder: nothing else cleans it up under it
    mkdir -p "$TPP_DATA" "$TPP_DATA/tmp"
    prepare_plugin_dir
    prepare_certificates
    if [ -S "$sock" ] && mariadb-admin --socket="$sock" -uroot ping >/dev/null 2>&1; then
        # an instance started before it had its own plugin folder is restarted
        if [ "$(mariadb --socket="$sock" -uroot -N -e 'SELECT @@plugin_dir' 2>/dev/null)" = "$TPP_DATA/plugin/" ]; then
            return 0
        fi
        echo "== restarting MariaDB with the project's plugin folder"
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
        --plugin-dir="$TPP_DATA/plugin/" \
        --ssl-ca="$TPP_DATA/tls/ca.pem" --ssl-cert="$TPP_DATA/tls/server-cert.pem" --ssl-key="$TPP_DATA/tls/server-key.pem" \
        --pid-file="$TPP_DATA/mariadb.pid" --log-error="$TPP_DATA/mariadb.err" --tmpdir="$TPP_DATA/tmp" \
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

# Writes a client settings file for the local instance. The application
# account's password is made once per instance and kept in the instance's
# folder (readable by the user alone); the set-up creates the account and
# grants it the public procedures.
write_client_settings() {
    local settings=$1 database=$2
    local sock="$TPP_DATA/mariadb.sock" pwfile="$TPP_DATA/app-password" pw
    umask 077
    if [ ! -s "$pwfile" ]; then
        head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20 > "$pwfile"
    fi
    pw=$(cat "$pwfile")
    # instances made before the application account was narrowed held a
    # grant on every tpp database; it goes
    mariadb --socket="$sock" -uroot -e "REVOKE ALL PRIVILEGES ON \`tpp%\`.* FROM 'tpp'@'127.0.0.1'" 2>/dev/null || true
    mariadb --socket="$sock" -uroot -e "REVOKE ALL PRIVILEGES ON \`tpp%\`.* FROM 'tpp'@'localhost'" 2>/dev/null || true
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
