#!/usr/bin/env bash
# The room nodes' full load and fault run, for the figures: 400 rooms of 7 bots over 3 nodes behind
# one Redis lobby, position updates at 10 Hz, then masters killed at random and one node killed
# mid-room and started again. Loopback only, ports 42540-42560. A small version runs in `make test`.
#
#   scripts/load-roomd.sh [BUILD_DIR] [extra purrloft-roomd-load options]
set -euo pipefail
build="${1:-build/release}"
shift || true
bash "$(dirname "$0")/install-deps.sh"
if [ ! -x "$build/tests/purrloft-roomd-load" ]; then
  preset="$(basename "$build")"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j 4 --target purrloft-roomd-load purrloft-roomd
fi
log="$(mktemp -t roomd-load.XXXXXX.log)"
echo "client log: $log"
"$build/tests/purrloft-roomd-load" --roomd "$build/app/roomd/purrloft-roomd" --nodes 3 --rooms 400 \
  --seconds 10 --threads 6 --base-port 42540 --peer-timeout-ms 2000 --kill-masters 40 --kill-node "$@" 2>"$log"
