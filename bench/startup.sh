#!/usr/bin/env bash
# Start-up benchmark: wall time from process start to the window's first
# frame (offscreen), and resident memory once idle. Runs against the local
# stand-in service when it is built. Usage: bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-5}"
BUILD_DIR="${BUILD_DIR:-build/main}"
BIN="$BUILD_DIR/host/quillory"
STANDIN="$BUILD_DIR/tests/fakeservice/quillory-standin"
[ -x "$BIN" ] || bash scripts/build.sh

pids=()
cleanup() { [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null || true; }
trap cleanup EXIT
if [ -x "$STANDIN" ]; then
  PORT=$(( 20000 + RANDOM % 20000 ))
  "$STANDIN" --port "$PORT" >/dev/null 2>&1 &
  pids+=($!)
  export QUILLORY_ORIGIN="http://127.0.0.1:$PORT"
  sleep 0.5
fi
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="quillory.host.startup.info=true"
export XDG_CONFIG_HOME="$(mktemp -d)"

for i in $(seq "$RUNS"); do
  log=$(mktemp)
  start=$(date +%s%3N)
  "$BIN" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do grep -q "first frame at" "$log" && break; sleep 0.05; done
  frame=$(sed -n 's/.*first frame at \([0-9]*\).*/\1/p' "$log" | head -1)
  sleep 3
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "run $i: first frame $(( frame - start )) ms, idle RSS $(( rss / 1024 )) MiB"
  rm -f "$log"
done
