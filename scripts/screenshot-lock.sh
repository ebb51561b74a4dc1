#!/usr/bin/env bash
# Renders the onboarding slides, the app-lock screens and the keyboard's
# place in popups under Xvfb
# (SIZE, 1366x768 unless set), light and dark, in Thai and English,
# into docs/screenshots/ (or $1).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/main}"
OUT="${1:-docs/screenshots}"
SIZE="${SIZE:-1366x768}"
SHOT="$BUILD_DIR/tests/security/lock_shot"
[ -x "$SHOT" ] || cmake --build "$BUILD_DIR" --target lock_shot
mkdir -p "$OUT"
SCREENS="${SCREENS:-slide1 slide2 slide3 lock-error lock-wait flow sheet confirm date suggest unlocked-sheet}"
for theme in light dark; do
  flag=""
  [ "$theme" = dark ] && flag="--dark"
  for lang in th en; do
    for screen in $SCREENS; do
      QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material xvfb-run -a -s "-screen 0 ${SIZE}x24" \
        "$SHOT" --screen "$screen" --lang "$lang" --size "$SIZE" $flag \
        --out "$OUT/lock-$screen-$theme-$lang.png" >/dev/null 2>&1 \
        || echo "screenshot of $screen ($theme, $lang) failed" >&2
    done
  done
done
echo "screenshots in $OUT"
