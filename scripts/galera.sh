#!/usr/bin/env bash
# A Galera cluster of three MariaDB nodes on the loopback, for measuring the
# races of docs/galera.md (not part of the tests):
#
#   galera.sh start    start the three nodes (the first bootstraps the cluster)
#   galera.sh race     start them if needed, set up a database on them and run
#                      the races (build/bench/bench_galera), then stop them
#   galera.sh stop     stop the three nodes
#
# The nodes keep their data in $TPP_DATA/galera/node1..3 and listen on
# 127.0.0.1 only: SQL on $TPP_GALERA_PORT+1..+3 (default 30411..30413),
# replication on +11..+13, incremental state transfer on +21..+23, full
# state transfer (rsync) on +31..+33. A new cluster starts from one node's
# data copied to the others. Needs the Debian package galera-4 (and rsync),
# which the project's build and tests do not.
source "$(dirname "$0")/lib.sh"

TPP_GALERA_PORT=${TPP_GALERA_PORT:-30410}
GALERA_DIR="$TPP_DATA/galera"
PROVIDER=""
for p in /usr/lib/galera/libgalera_smm.so /usr/lib/libgalera_smm.so /usr/lib64/galera-4/libgalera_smm.so; do
    [ -f "$p" ] && { PROVIDER=$p; break; }
done

# The nodes run as the invoking user; as an unprivileged one when that is
# root (the state-transfer daemon would otherwise write as "nobody" into
# folders it cannot enter).
NODE_USER=$(id -un)
[ "$NODE_USER" = root ] && NODE_USER=${TPP_GALERA_USER:-nobody}

node_port() { echo $((TPP_GALERA_PORT + $2 * 10 + $1)); }   # node, kind (0 SQL, 1 gcomm, 2 IST, 3 SST)
node_sock() { echo "$GALERA_DIR/node$1/mariadb.sock"; }

cluster_address() {
    echo "gcomm://127.0.0.1:$(node_port 1 1),127.0.0.1:$(node_port 2 1),127.0.0.1:$(node_port 3 1)"
}

start_node() {
    local n=$1 bootstrap=${2:-} dir="$GALERA_DIR/node$1"
    mkdir -p "$dir"
    chmod 755 "$GALERA_DIR"
    if [ ! -d "$dir/db/mysql" ]; then
        mariadb-install-db --no-defaults --user="$NODE_USER" --datadir="$dir/db" \
            --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1
    fi
    [ "$(id -u)" -eq 0 ] && chown -R "$NODE_USER" "$dir"
    "$(mariadb_bin)" --no-defaults --user="$NODE_USER" --datadir="$dir/db" \
        --socket="$(node_sock "$n")" --port="$(node_port "$n" 0)" --bind-address=127.0.0.1 \
        --pid-file="$dir/mariadb.pid" --log-error="$dir/mariadb.err" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 --max-connections=200 \
        --skip-name-resolve "${TPP_SERVER_OPTIONS[@]}" \
        --log-bin=mariadb-bin --log-bin-trust-function-creators=1 \
        --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
        --wsrep-on=ON --wsrep-provider="$PROVIDER" --wsrep-cluster-name=tpp_galera \
        --wsrep-node-name="node$n" --wsrep-node-address="127.0.0.1:$(node_port "$n" 1)" \
        --wsrep-cluster-address="$(cluster_address)" \
        --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$(node_port "$n" 1);ist.recv_addr=127.0.0.1:$(node_port "$n" 2)" \
        --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$(node_port "$n" 3)" \
        $bootstrap >/dev/null 2>&1 &
    wait_until 180 "node $n did not join" "$dir/mariadb.err" node_ready "$n" || return 1
    echo "== node $n ready (SQL port $(node_port "$n" 0))"
}

node_ready() {
    [ "$(mariadb --socket="$(node_sock "$1")" -uroot -N -e "SHOW STATUS LIKE 'wsrep_ready'" 2>/dev/null | cut -f2)" = "ON" ]
}

start_cluster() {
    [ -n "$PROVIDER" ] || { echo "the Galera library is missing: install the Debian package galera-4" >&2; exit 1; }
    command -v rsync >/dev/null || { echo "rsync is missing (state transfer between the nodes)" >&2; exit 1; }
    if server_alive "$(node_sock 1)"; then
        return 0
    fi
    if [ ! -d "$GALERA_DIR/node1/db/mysql" ]; then
        # a new cluster: the first node's data, once bootstrapped, is every
        # node's, so that the others join without a full state transfer
        start_node 1 --wsrep-new-cluster
        stop_node 1
        for n in 2 3; do
            mkdir -p "$GALERA_DIR/node$n"
            cp -a "$GALERA_DIR/node1/db" "$GALERA_DIR/node$n/db"
        done
    fi
    # node 1 always bootstraps this test cluster, also after the nodes were
    # killed rather than stopped (the cluster then marks no node safe)
    [ -f "$GALERA_DIR/node1/db/grastate.dat" ] \
        && sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$GALERA_DIR/node1/db/grastate.dat"
    start_node 1 --wsrep-new-cluster
    start_node 2
    start_node 3
}

stop_node() {
    mariadb-admin --socket="$(node_sock "$1")" -uroot shutdown >/dev/null 2>&1 || true
    wait_until 60 "node $1 did not stop" "$GALERA_DIR/node$1/mariadb.err" node_stopped "$1"
}

node_stopped() { [ ! -S "$(node_sock "$1")" ]; }

# the first node last: it bootstraps the cluster at the next start
stop_cluster() {
    for n in 3 2 1; do stop_node "$n"; done
}

write_node_settings() {
    local n=$1
    umask 077
    cat > "$GALERA_DIR/admin$n.ini" <<INI
[server]
socket=$(node_sock "$n")
user=root
INI
    cat > "$GALERA_DIR/client$n.ini" <<INI
[server]
host=127.0.0.1
port=$(node_port "$n" 0)
database=tpp_galera
INI
}

case "${1:-race}" in
    start) start_cluster ;;
    stop) stop_cluster ;;
    race)
        [ -x "$TPP_BUILD/bench/bench_galera" ] || build_project
        start_cluster
        for n in 1 2 3; do write_node_settings "$n"; done
        echo "== cluster size $(mariadb --socket="$(node_sock 1)" -uroot -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2)," \
             "machine load $(cut -d' ' -f1-3 /proc/loadavg)"
        status=0
        "$TPP_BUILD/bench/bench_galera" "$GALERA_DIR"/admin{1,2,3}.ini "$GALERA_DIR"/client{1,2,3}.ini || status=$?
        stop_cluster
        exit $status
        ;;
    *) echo "usage: galera.sh start|race|stop" >&2; exit 2 ;;
esac
