#!/usr/bin/env bash
# Event page figures under Xvfb: an event with 300 sessions, the time from
# the sessions reply to the first frame and the frame times of a scroll
# from the first tile to the last.
#   bash bench/event_page.sh [build dir] [sessions]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-${BUILD_DIR:-build/main}}"
BENCH="$BUILD_DIR/tests/event_detail/event_page_bench"
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 1; }
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1366x768x24" "$BENCH" "${2:-300}"
