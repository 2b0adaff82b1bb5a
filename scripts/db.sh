#!/usr/bin/env bash
# Starts, stops or restarts the private local MariaDB instance: db.sh start|stop|restart
source "$(dirname "$0")/lib.sh"
case "${1:-start}" in
    start) start_database ;;
    stop) stop_database ;;
    restart) stop_database; for _ in $(seq 1 60); do [ -S "$TPP_DATA/mariadb.sock" ] || break; sleep 0.25; done; start_database ;;
    *) echo "usage: db.sh start|stop|restart" >&2; exit 2 ;;
esac
