#!/usr/bin/env bash
# Sets everything up on this machine and opens the client on the local demo city.
source "$(dirname "$0")/lib.sh"
install_packages
build_project
start_database
settings="$TPP_BUILD/tpp.ini"
write_client_settings "$settings" tpp
"$TPP_BUILD/tpp-dbsetup" --admin-settings "$(admin_settings)" --settings "$settings" --create --demo
echo "== opening the client"
"$TPP_BUILD/tpp"
