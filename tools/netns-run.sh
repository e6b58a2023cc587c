#!/bin/sh
# Runs a command in a private network namespace, so that nothing it sends (broadcasts
# included) leaves this machine. Inside: loopback and a veth pair as a stand-in LAN,
#   veth0 10.77.0.1/24 02:00:0a:4d:00:01 (this host), veth1 10.77.0.2/24 02:00:0a:4d:00:02.
#
#   netns-run.sh CMD...           both ends of the pair in the command's namespace.
#   netns-run.sh --pair CMD...    veth1 in a second namespace joined by the pair, so the command
#                                 sees only 10.77.0.1; inside it, STARHARBOR_DEVICE_NETNS names
#                                 the second namespace and
#   netns-run.sh --device CMD...  runs a command there (the device side, 10.77.0.2).
set -e
if [ "${1:-}" = "--device" ]; then
    shift
    if [ -z "${STARHARBOR_DEVICE_NETNS:-}" ]; then
        echo "netns-run.sh --device: only inside netns-run.sh --pair" >&2
        exit 2
    fi
    exec nsenter --net="$STARHARBOR_DEVICE_NETNS" "$@"
fi
# A namespace of its own on every call, also when called inside another one.
if [ "${STARHARBOR_NETNS_FRESH:-}" != "1" ]; then
    exec unshare --user --map-root-user --net env STARHARBOR_NETNS=1 STARHARBOR_NETNS_FRESH=1 sh "$0" "$@"
fi
unset STARHARBOR_NETNS_FRESH STARHARBOR_DEVICE_NETNS
PAIR=0
if [ "${1:-}" = "--pair" ]; then
    PAIR=1
    shift
fi
ip link set lo up
ip link add veth0 type veth peer name veth1
ip link set veth0 address 02:00:0a:4d:00:01
ip link set veth1 address 02:00:0a:4d:00:02
ip addr add 10.77.0.1/24 brd 10.77.0.255 dev veth0
ip link set veth0 up
ip route add default dev veth0 2>/dev/null || true
if [ "$PAIR" = "0" ]; then
    ip addr add 10.77.0.2/24 brd 10.77.0.255 dev veth1
    ip link set veth1 up
    exec "$@"
fi

# The device side: a namespace kept open by a waiting child, which ends with this script.
KEEP_FIFO="$(mktemp -u "${TMPDIR:-/tmp}/netns-keep.XXXXXX")"
mkfifo "$KEEP_FIFO"
unshare --net sh -c 'read -r _ < "$1"' sh "$KEEP_FIFO" &
KEEPER=$!
exec 9>"$KEEP_FIFO"
rm -f "$KEEP_FIFO"
trap 'exec 9>&-; wait "$KEEPER" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
DEVICE_NETNS="/proc/$KEEPER/ns/net"
# Wait until the child has its own namespace.
while [ "$(readlink "$DEVICE_NETNS" 2>/dev/null)" = "$(readlink /proc/$$/ns/net)" ]; do sleep 0.01; done
ip link set veth1 netns "$KEEPER"
nsenter --net="$DEVICE_NETNS" sh -e -c '
    ip link set lo up
    ip addr add 10.77.0.2/24 brd 10.77.0.255 dev veth1
    ip link set veth1 up
    ip route add default dev veth1 2>/dev/null || true'
export STARHARBOR_DEVICE_NETNS="$DEVICE_NETNS"
# The command runs as a child so that the script outlives it and the device side ends after
# it; termination is passed on. Its standard input stays this script's.
exec 8<&0
"$@" 0<&8 8<&- 9>&- &
CHILD=$!
exec 8<&-
trap 'kill -TERM "$CHILD" 2>/dev/null || true' INT TERM
STATUS=0
wait "$CHILD" || STATUS=$?
while kill -0 "$CHILD" 2>/dev/null; do
    STATUS=0
    wait "$CHILD" || STATUS=$?
done
exit "$STATUS"
