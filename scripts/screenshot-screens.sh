#!/usr/bin/env bash
# Renders every landed screen under Xvfb, in Thai and English, light and
# dark, at the window height of each screen size in SIZES, into
# docs/screenshots/ (or $1) as <screen>-<lang>-<scheme>-<size>.png.
#   SIZES   "1366x768" by default; "1366x768 1280x1000" adds the taller set
#   HARNESSES the picture harnesses to run (default: all of them)
# The window is 480 wide and as tall as the screen's work area allows, at
# most 892 (a 1366x768 screen leaves 736 once the title bar is drawn).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/main}"
OUT="${1:-docs/screenshots}"
SIZES="${SIZES:-1366x768}"
HARNESSES="${HARNESSES:-signin lock home notif events event tasks docs settings session summary feedback}"
T="$BUILD_DIR/tests"
mkdir -p "$OUT"

height_of() {
  case "$1" in
    1366x768) echo 736 ;;
    *) local h=$(( ${1#*x} - 32 )); echo $(( h > 892 ? 892 : h )) ;;
  esac
}

# Moves the harness's pictures from $1 into $OUT under the one naming
# scheme; $2 is the scheme of pictures whose names do not say it.
collect() {
  local dir=$1 scheme=$2 size=$3 f base screen lang sch
  for f in "$dir"/*.png; do
    [ -e "$f" ] || continue
    base=$(basename "$f" .png)
    if [[ $base =~ ^(.+)-(light|dark)-(th|en)$ ]]; then
      screen=${BASH_REMATCH[1]} sch=${BASH_REMATCH[2]} lang=${BASH_REMATCH[3]}
    elif [[ $base =~ ^(.+)-(th|en)-(light|dark)$ ]]; then
      screen=${BASH_REMATCH[1]} lang=${BASH_REMATCH[2]} sch=${BASH_REMATCH[3]}
    elif [[ $base =~ ^(.+)-(th|en)$ ]]; then
      screen=${BASH_REMATCH[1]} lang=${BASH_REMATCH[2]} sch=$scheme
    else
      echo "unnamed picture $base" >&2
      continue
    fi
    mv "$f" "$OUT/$screen-$lang-$sch-$size.png"
  done
}

xrun() { QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${SIZE}x24" "$@"; }

# One harness in one scheme; the pictures land in $WORK.
harness() {
  local name=$1 scheme=$2 h=$3
  case "$name" in
    signin)
      HEIGHT=$h DARK=$([ "$scheme" = dark ] && echo 1 || true) bash scripts/screenshot-signin.sh "$WORK" ;;
    # These render both schemes in one run.
    lock) [ "$scheme" = dark ] || SIZE=480x$h bash scripts/screenshot-lock.sh "$WORK" ;;
    docs | tasks | settings) [ "$scheme" = dark ] || SHOT_HEIGHT=$h xrun "$T/$name/$name-shots" "$WORK" ;;
    # The rest take the scheme from the argument after the folder, or from
    # the environment.
    *)
      local bin
      case "$name" in
        home) bin=home/home-shots ;;
        notif) bin=notifications/notif-shots ;;
        session) bin=session/session-shots ;;
        summary) bin=summary/summary-shots ;;
        event) bin=event_detail/event-shots ;;
        events) bin=events/events-shots ;;
        feedback) bin=ui/feedback-shots ;;
      esac
      QUILLORY_THEME=$scheme SHOT_HEIGHT=$h xrun "$T/$bin" "$WORK" "$scheme" ;;
  esac
}

for SIZE in $SIZES; do
  h=$(height_of "$SIZE")
  for scheme in light dark; do
    for name in $HARNESSES; do
      WORK=$(mktemp -d)
      harness "$name" "$scheme" "$h" >/dev/null 2>"$WORK.log" || echo "screenshots of $name ($scheme, $SIZE) failed" >&2
      collect "$WORK" "$scheme" "$SIZE"
      rm -rf "$WORK" "$WORK.log"
    done
  done
done
echo "screenshots in $OUT"
