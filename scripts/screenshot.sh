#!/usr/bin/env bash
# Starts Quillory under a private Xvfb display against the local stand-in
# service, waits, and saves a PNG of its window.
#   scripts/screenshot.sh [out.png] [seconds] [-- program arguments]
# Set QUILLORY_ORIGIN to use another service, SCREEN (1280x1024 unless set)
# for the virtual screen's size; extra environment (for example
# QUILLORY_THEME=dark) passes through to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${1:-screenshot.png}"
WAIT="${2:-3}"
shift $(( $# >= 2 ? 2 : $# ))
[ "${1:-}" = "--" ] && shift
BUILD_DIR="${BUILD_DIR:-build/main}"
BIN="$BUILD_DIR/host/quillory"
[ -x "$BIN" ] || bash scripts/build.sh

inner() {
  set -euo pipefail
  local standin="$BUILD_DIR/tests/fakeservice/quillory-standin" pids=()
  if [ -z "${QUILLORY_ORIGIN:-}" ] && [ -x "$standin" ]; then
    local port=$(( 20000 + RANDOM % 20000 ))
    "$standin" --port "$port" >/dev/null 2>&1 &
    pids+=($!)
    export QUILLORY_ORIGIN="http://127.0.0.1:$port"
    sleep 0.5
  fi
  export XDG_CONFIG_HOME="${XDG_CONFIG_HOME:-$(mktemp -d)}"
  "$BIN" "$@" >/dev/null 2>&1 &
  pids+=($!)
  sleep "$WAIT"
  local id
  id=$(xwininfo -root -tree | awk '/"Quillory": \("quillory"/ {print $1; exit}')
  if [ -n "$id" ]; then import -window "$id" "$OUT"; else import -window root "$OUT"; fi
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
}
if [ -n "${QUILLORY_SCREENSHOT_INNER:-}" ]; then
  inner "$@"
  exit 0
fi
QUILLORY_SCREENSHOT_INNER=1 xvfb-run -a -s "-screen 0 ${SCREEN:-1280x1024}x24" bash "$0" "$OUT" "$WAIT" -- "$@"
echo "saved $OUT"
