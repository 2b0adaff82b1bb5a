#!/usr/bin/env bash
# Sets everything up on this machine and opens the client on the local demo city.
source "$(dirname "$0")/lib.sh"
install_packages
build_project
start_database
settings="$TPP_BUILD/tpp.ini"
ensure_app_account "$settings" tpp
"$TPP_BUILD/tpp-dbsetup" --settings "$settings" --create --demo
echo "== opening the client"
"$TPP_BUILD/tpp"
