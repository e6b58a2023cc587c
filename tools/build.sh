#!/bin/sh
# Configures and builds into build/ (Ninja when present).
set -e
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" $GEN -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" -- $( [ -n "$GEN" ] && echo "--quiet" )
