#!/bin/sh
# Installs what is needed, builds and runs every test: inside a private network namespace,
# under a virtual X display.
set -e
cd "$(dirname "$0")/.."
TOP="$(pwd)"
sh tools/install-deps.sh
sh tools/build.sh
cd "${BUILD_DIR:-build}"
# Most tests spend much of their time waiting on sockets, windows and child processes: two
# per core keep the cores busy. TEST_JOBS overrides.
JOBS="${TEST_JOBS:-$(( $(nproc) * 2 ))}"
exec sh "$TOP/tools/netns-run.sh" xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure --parallel "$JOBS" --timeout 300 "$@"
