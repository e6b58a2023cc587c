#!/bin/sh
# The two-namespace form of tools/netns-run.sh: each side sees only its own end of the pair,
# datagrams (unicast and broadcast) cross it, and the device side ends with the command.
# Usage: netns-pair-test.sh <tools folder>
set -eu
TOOLS="$1"
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3
fail() { echo "FAIL: $*" >&2; exit 1; }

OUT="$(sh "$TOOLS/netns-run.sh" --pair sh -eu -c '
    PY="$1"; TOOLS="$2"
    echo "host: $(ip -4 -o addr show | awk "{print \$4}" | sort | tr "\n" " ")"
    echo "device: $(sh "$TOOLS/netns-run.sh" --device ip -4 -o addr show | awk "{print \$4}" | sort | tr "\n" " ")"
    echo "netns: $STARHARBOR_DEVICE_NETNS"
    # An echo on the device side answers with the address it saw the datagram come from.
    sh "$TOOLS/netns-run.sh" --device "$PY" -c "
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((\"\", 47011))
s.settimeout(60)
for _ in range(2):
    data, peer = s.recvfrom(256)
    s.sendto(data + b\" from \" + peer[0].encode(), peer)
" &
    ECHO=$!
    "$PY" -c "
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.settimeout(0.2)
for target in (\"10.77.0.2\", \"10.77.0.255\"):
    deadline = time.monotonic() + 30
    answer = None
    while answer is None and time.monotonic() < deadline:
        s.sendto(target.encode(), (target, 47011))   # repeated until the echo is up
        try:
            answer = s.recvfrom(256)
        except socket.timeout:
            pass
    print(\"echo:\", answer[0].decode() if answer else \"none\", \"by\", answer[1][0] if answer else \"none\")
"
    wait "$ECHO" 2>/dev/null || true
' sh "$PY" "$TOOLS")" || fail "netns-run.sh --pair failed: $OUT"
echo "$OUT"

echo "$OUT" | grep -qx "host: 10.77.0.1/24 127.0.0.1/8 " || fail "host side addresses"
echo "$OUT" | grep -qx "device: 10.77.0.2/24 127.0.0.1/8 " || fail "device side addresses"
echo "$OUT" | grep -qx "echo: 10.77.0.2 from 10.77.0.1 by 10.77.0.2" || fail "unicast echo across the pair"
echo "$OUT" | grep -qx "echo: 10.77.0.255 from 10.77.0.1 by 10.77.0.2" || fail "broadcast echo across the pair"

# The device side's namespace holder has ended with the command.
KEEPER="$(echo "$OUT" | sed -n 's|^netns: /proc/\([0-9]*\)/ns/net$|\1|p')"
[ -n "$KEEPER" ] || fail "no device namespace named"
[ ! -e "/proc/$KEEPER" ] || fail "device namespace holder $KEEPER still running"

# Termination reaches the command, and the device side still ends.
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
sh "$TOOLS/netns-run.sh" --pair sh -c '
    trap "echo stopped > \"$1/stopped\"; exit 0" TERM
    echo "$STARHARBOR_DEVICE_NETNS" > "$1/netns.tmp" && mv "$1/netns.tmp" "$1/netns"
    while :; do sleep 0.1; done' sh "$WORK" &
OUTER=$!
for _ in $(seq 1 300); do [ -f "$WORK/netns" ] && break; sleep 0.1; done
[ -f "$WORK/netns" ] || fail "the command under --pair did not start"
kill -TERM "$OUTER"
wait "$OUTER" || true
[ "$(cat "$WORK/stopped" 2>/dev/null)" = "stopped" ] || fail "termination did not reach the command"
KEEPER="$(sed -n 's|^/proc/\([0-9]*\)/ns/net$|\1|p' "$WORK/netns")"
[ -n "$KEEPER" ] && [ ! -e "/proc/$KEEPER" ] || fail "device namespace holder $KEEPER still running after termination"

# The one-namespace form keeps both ends in the command's namespace.
ONE="$(sh "$TOOLS/netns-run.sh" sh -c 'ip -4 -o addr show | awk "{print \$4}" | sort | tr "\n" " "')"
[ "$ONE" = "10.77.0.1/24 10.77.0.2/24 127.0.0.1/8 " ] || fail "one-namespace form: $ONE"

# --device outside the two-namespace form refuses.
if STARHARBOR_DEVICE_NETNS= sh "$TOOLS/netns-run.sh" --device true 2>/dev/null; then fail "--device outside --pair"; fi
echo "PASS"
