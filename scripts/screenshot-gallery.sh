#!/usr/bin/env bash
# Renders the component gallery under Xvfb into docs/screenshots/ (or $1):
# both brightnesses side by side in Thai and English, plus the dialogs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/main}"
OUT="${1:-docs/screenshots}"
SHOT="$BUILD_DIR/tests/ui/gallery_shot"
mkdir -p "$OUT"
run() { xvfb-run -a -s "-screen 0 1280x2048x24" "$SHOT" "$@"; }
for lang in th en; do
    run --lang "$lang" --out "$OUT/gallery-$lang.png"
    for mode in light dark; do
        run --lang "$lang" --only "$mode" --open confirm --height 900 --out "$OUT/confirm-$mode-$lang.png"
        run --lang "$lang" --only "$mode" --open sheet --height 900 --out "$OUT/sheet-$mode-$lang.png"
    done
done
echo "screenshots in $OUT"
