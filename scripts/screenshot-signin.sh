#!/usr/bin/env bash
# Renders the sign-in, registration, reset and pending screens and the shell
# under Xvfb, in Thai and English, into docs/screenshots/ (or $1). HEIGHT
# sets the window's height (860 unless set; 736 is what a 1366x768 screen
# holds), DARK=1 the dark theme.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/main}"
OUT="${1:-docs/screenshots}"
SHOT="$BUILD_DIR/tests/signin/signin_shot"
[ -x "$SHOT" ] || cmake --build "$BUILD_DIR" --target signin_shot
mkdir -p "$OUT"
SCREENS="${SCREENS:-login login-error login-browser register register-org register-code forgot forgot-code pending pending-org shell}"
for lang in th en; do
  for screen in $SCREENS; do
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
      "$SHOT" --screen "$screen" --lang "$lang" --height "${HEIGHT:-860}" ${DARK:+--dark} \
      --out "$OUT/signin-$screen${DARK:+-dark}-$lang.png" >/dev/null 2>&1 \
      || echo "screenshot of $screen ($lang) failed" >&2
  done
done
echo "screenshots in $OUT"
