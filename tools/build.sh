#!/bin/sh
# Configures and builds into build/ (Ninja when present). BUILD_JOBS limits parallel jobs;
# BUILD_TARGETS (space-separated) builds only those targets, everything when empty.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${BUILD_JOBS:-$(nproc)}"
GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"
# A configure that failed earlier leaves a cache without a build file: configure again.
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] || { [ -n "$GEN" ] && [ ! -f "$BUILD_DIR/build.ninja" ]; }; then
    rm -f "$BUILD_DIR/CMakeCache.txt"
    cmake -S . -B "$BUILD_DIR" $GEN -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
fi
TARGETS=""
for t in ${BUILD_TARGETS:-}; do TARGETS="$TARGETS --target $t"; done
cmake --build "$BUILD_DIR" --parallel "$JOBS" $TARGETS -- $( [ -n "$GEN" ] && echo "--quiet" )
