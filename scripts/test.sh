#!/usr/bin/env bash
# Sets everything up on this machine and runs the whole test suite against a
# real MariaDB instance.
source "$(dirname "$0")/lib.sh"
install_packages
build_project
start_database
settings="$TPP_BUILD/tests/test-server.ini"
mkdir -p "$(dirname "$settings")"
write_client_settings "$settings" tpp_test
forget_dropped_test_databases
export TPP_TEST_SETTINGS="$settings" TPP_TEST_ADMIN_SETTINGS="$(admin_settings)" TPP_TEST_DATA="$TPP_DATA"
export QT_QPA_PLATFORM=offscreen
cd "$TPP_BUILD"
ctest --output-on-failure -j1 "$@"
