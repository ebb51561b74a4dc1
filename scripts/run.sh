#!/usr/bin/env bash
# Installs what is missing, builds, starts the local stand-in service on
# 127.0.0.1 and opens Quillory against it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build/main}"
[ -x scripts/install-desktop-entry.sh ] && bash scripts/install-desktop-entry.sh "$PWD/$BUILD_DIR/host/quillory" || true

PORT="${QUILLORY_PORT:-8787}"
STANDIN="$BUILD_DIR/tests/fakeservice/quillory-standin"
if [ -x "$STANDIN" ]; then
  "$STANDIN" --port "$PORT" &
  STANDIN_PID=$!
  trap 'kill $STANDIN_PID 2>/dev/null || true' EXIT
  export QUILLORY_ORIGIN="http://127.0.0.1:$PORT"
fi
"$BUILD_DIR/host/quillory" "$@"
