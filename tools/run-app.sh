#!/bin/sh
# Installs what is needed, builds, and starts the runtime with the example panel against a
# simulated DSP device, each in a private network namespace of its own: the runtime on
# 10.77.0.1, the device on 10.77.0.2, joined by a veth pair, so nothing leaves this machine.
# The runtime keeps its data in a demo folder (STARHARBOR_DEMO_DIR, default build/demo), never in
# ~/.config/StarharborControl; a later run with the same folder starts where this one ended.
# SIMULATOR_ARGS passes options to the simulator (e.g. SIMULATOR_ARGS=--verbose).
set -e
cd "$(dirname "$0")/.."
TOP="$(pwd)"
sh tools/install-deps.sh
# Only what this command runs: the runtime and the simulated device.
BUILD_TARGETS="StarharborControl StarharborDeviceSimulator" sh tools/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
APP="$(find "$BUILD_DIR" -type f -name StarharborControl -perm -u+x | head -n 1)"
SIM="$(find "$BUILD_DIR" -type f -name StarharborDeviceSimulator -perm -u+x | head -n 1)"
if [ -z "$APP" ] || [ -z "$SIM" ]; then
    echo "run-app.sh: the build has no StarharborControl or StarharborDeviceSimulator" >&2
    exit 1
fi
DEMO="$(realpath -m "${STARHARBOR_DEMO_DIR:-$BUILD_DIR/demo}")"
DATA="$DEMO/runtime/.config/StarharborControl"
mkdir -p "$DATA" "$DEMO/device"
[ -f "$DATA/ControlPanelConfig.xml" ] || cp examples/ControlPanelConfig.xml "$DATA/ControlPanelConfig.xml"
echo "Runtime data folder: $DATA"
# The runtime's home is the demo folder: the display's cookie stays where it was.
if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then
    XAUTHORITY="$HOME/.Xauthority"
    export XAUTHORITY
fi
export TOP APP SIM DEMO
exec sh tools/netns-run.sh --pair sh -c '
    cd "$TOP"
    sh tools/netns-run.sh --device env HOME="$DEMO/device" "$SIM" --panel examples/ControlPanelConfig.xml ${SIMULATOR_ARGS:-} &
    DEVICE=$!
    HOME="$DEMO/runtime" "$APP" &
    RUNTIME=$!
    trap "kill \$RUNTIME \$DEVICE 2>/dev/null" INT TERM
    STATUS=0
    wait "$RUNTIME" || STATUS=$?
    while kill -0 "$RUNTIME" 2>/dev/null; do
        STATUS=0
        wait "$RUNTIME" || STATUS=$?
    done
    kill "$DEVICE" 2>/dev/null || true
    wait "$DEVICE" 2>/dev/null || true
    exit "$STATUS"'
