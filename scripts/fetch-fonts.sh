#!/usr/bin/env bash
# Fetches the text and icon fonts from the npm registry into DEST (default
# build/main/fonts). Idempotent, and never fails: offline the build goes on
# without them (Thai text falls back to an installed Thai font, icons show
# nothing). The text fonts are unpacked to TTF when woff2_decompress is there:
# FreeType then reads them without decompressing at every start.
set -uo pipefail
DEST="${1:-$(dirname "$0")/../build/main/fonts}"
PLEX="@ibm/plex-sans-thai-looped@1.1.0"
ICONS="material-icons@1.13.14"
STAMP="$DEST/.fetched-plex-1.1.0-ttf-icons-1.13.14"

[ -f "$STAMP" ] && exit 0
command -v npm >/dev/null || { echo "fetch-fonts: npm not found, using fallback fonts"; exit 0; }
mkdir -p "$DEST" || exit 0
work="$(mktemp -d)" || exit 0
trap 'rm -rf "$work"' EXIT

fetch() {
    (cd "$work" && timeout 120 npm pack --silent "$1" >/dev/null 2>&1)
}
if ! fetch "$PLEX" || ! fetch "$ICONS"; then
    echo "fetch-fonts: registry not reachable, using fallback fonts"
    exit 0
fi
mkdir -p "$work/plex" "$work/icons"
tar xzf "$work"/ibm-plex-sans-thai-looped-*.tgz -C "$work/plex" || exit 0
tar xzf "$work"/material-icons-*.tgz -C "$work/icons" || exit 0

rm -f "$DEST"/IBMPlexSansThaiLooped-*
for w in Regular Medium SemiBold Bold; do
    font="IBMPlexSansThaiLooped-$w"
    cp "$work/plex/package/fonts/complete/woff2/$font.woff2" "$DEST/" || exit 0
    if command -v woff2_decompress >/dev/null && woff2_decompress "$DEST/$font.woff2" >/dev/null 2>&1 \
        && [ -s "$DEST/$font.ttf" ]; then
        rm -f "$DEST/$font.woff2"
    fi
done
cp "$work/plex/package/LICENSE.txt" "$DEST/IBMPlexSansThaiLooped-LICENSE.txt" 2>/dev/null
cp "$work/icons/package/iconfont/material-icons.woff2" "$work/icons/package/iconfont/material-icons-outlined.woff2" "$DEST/" || exit 0
cp "$work/icons/package/LICENSE" "$DEST/material-icons-LICENSE.txt" 2>/dev/null
# Icon names to code points ("check_circle": e86c) as a flat JSON object.
{
    echo "{"
    grep -E '^\s*"[a-z0-9_]+": [0-9a-f]+,?$' "$work/icons/package/css/_codepoints.scss" \
        | sed -E 's/^\s*"([a-z0-9_]+)": ([0-9a-f]+),?$/"\1": "\2",/' | sed '$ s/,$//'
    echo "}"
} > "$DEST/material-icons.json" || exit 0
touch "$STAMP"
echo "fetch-fonts: fonts ready in $DEST"
