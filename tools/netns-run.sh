#!/bin/sh
# Runs a command in a private network namespace, so that nothing it sends (broadcasts
# included) leaves this machine. Inside: loopback and a veth pair as a stand-in LAN,
#   veth0 10.77.0.1/24 02:00:0a:4d:00:01 (this host), veth1 10.77.0.2/24 02:00:0a:4d:00:02.
set -e
if [ "${STARHARBOR_NETNS:-}" != "1" ]; then
    exec unshare --user --map-root-user --net env STARHARBOR_NETNS=1 sh "$0" "$@"
fi
ip link set lo up
ip link add veth0 type veth peer name veth1
ip link set veth0 address 02:00:0a:4d:00:01
ip link set veth1 address 02:00:0a:4d:00:02
ip addr add 10.77.0.1/24 brd 10.77.0.255 dev veth0
ip addr add 10.77.0.2/24 brd 10.77.0.255 dev veth1
ip link set veth0 up
ip link set veth1 up
ip route add default dev veth0 2>/dev/null || true
exec "$@"
