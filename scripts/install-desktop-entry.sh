#!/usr/bin/env bash
# Installs Quillory's desktop entry for the current user, so that the desktop
# hands "lumevro:" links (the end of a browser sign-in) to the built program.
# Usage: install-desktop-entry.sh [path/to/quillory]
# Missing desktop tools (update-desktop-database, xdg-mime) are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

BIN="${1:-$PWD/${BUILD_DIR:-build/main}/host/quillory}"
case "$BIN" in /*) ;; *) BIN="$PWD/$BIN" ;; esac
if [ ! -x "$BIN" ]; then
  echo "install-desktop-entry: no program at $BIN (build first)" >&2
  exit 1
fi

APPS="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$APPS"

# Exec quoting of the desktop entry format: the path in double quotes with
# \ " ` $ escaped, then every backslash doubled and % written as %%.
exec_path() {
  local p="$1"
  p="${p//\\/\\\\}"; p="${p//\"/\\\"}"; p="${p//\`/\\\`}"; p="${p//\$/\\\$}"
  p="\"$p\""
  p="${p//\\/\\\\}"; p="${p//%/%%}"
  printf '%s' "$p"
}

ENTRY="$APPS/quillory.desktop"
TMP="$(mktemp "$APPS/.quillory.desktop.XXXXXX")"
trap 'rm -f "$TMP"' EXIT
EXEC="$(exec_path "$BIN")"
while IFS= read -r line; do
  printf '%s\n' "${line//@EXEC@/"$EXEC"}"
done < packaging/quillory.desktop.in > "$TMP"
chmod 0644 "$TMP"
mv -f "$TMP" "$ENTRY"
trap - EXIT
echo "install-desktop-entry: wrote $ENTRY"

if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$APPS" 2>/dev/null || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
  if xdg-mime default quillory.desktop x-scheme-handler/lumevro 2>/dev/null; then
    echo "install-desktop-entry: lumevro: links open Quillory"
  else
    echo "install-desktop-entry: xdg-mime could not register lumevro: (see README)" >&2
  fi
else
  # Without xdg-mime the entry's MimeType line still registers the scheme on
  # desktops that read ~/.local/share/applications; mimeapps.list pins it.
  LIST="${XDG_CONFIG_HOME:-$HOME/.config}/mimeapps.list"
  mkdir -p "$(dirname "$LIST")"
  if ! grep -qs '^x-scheme-handler/lumevro=' "$LIST"; then
    if grep -qs '^\[Default Applications\]' "$LIST"; then
      sed -i '/^\[Default Applications\]/a x-scheme-handler/lumevro=quillory.desktop' "$LIST" || true
    else
      printf '[Default Applications]\nx-scheme-handler/lumevro=quillory.desktop\n' >> "$LIST" || true
    fi
  fi
  echo "install-desktop-entry: xdg-mime not found; pinned lumevro: in $LIST"
fi
