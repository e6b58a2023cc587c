#!/bin/sh
# Installs what is needed, builds and starts the runtime (inside a private network namespace).
set -e
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
sh tools/build.sh
APP="$(find build -type f -name StarharborControl -perm -u+x | head -n 1)"
exec sh tools/netns-run.sh "$APP"
