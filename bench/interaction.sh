#!/usr/bin/env bash
# What users wait for, under Xvfb against the fake service with no added
# latency: from a press to the first frame that shows the new data, for
# opening an event of 300 sessions, a finished session of 2,000 lines, each
# tab, the share sheet, a PDF preview and a search; median and worst of each.
#   bash bench/interaction.sh [build dir] [presses, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-${BUILD_DIR:-build/main}}"
BENCH="$BUILD_DIR/bench/interaction_bench"
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 1; }
unset QT_QPA_PLATFORM
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1366x768x24" "$BENCH" "${2:-10}"
