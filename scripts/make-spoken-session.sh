#!/usr/bin/env bash
# make-spoken-session.sh OUT_DIR
# A short spoken recording for the stand-in's finished sessions: each
# sentence below is spoken with espeak-ng (a tone where it is missing), the
# pieces are joined and encoded as AAC in MP4 (spoken.m4a), and
# spoken.json lists one transcript segment per sentence with its start and
# end second, so the marked line can be checked against what is heard.
set -euo pipefail
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

sentences=(
  "Welcome to the weekly sync."
  "The budget for the third quarter is approved."
  "We will hire two engineers in May."
  "Anna sends the notes to everyone."
)

list="$tmp/list.txt"
: > "$list"
json="["
start=0
for i in "${!sentences[@]}"; do
  piece="$tmp/s$i.wav"
  if ! { command -v espeak-ng >/dev/null && espeak-ng -v en-us -s 150 -w "$tmp/raw$i.wav" "${sentences[$i]}" 2>/dev/null; }; then
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=$((440 + 110 * i)):duration=2" "$tmp/raw$i.wav"
  fi
  # Every sentence fills whole seconds, so its start second is exact.
  secs=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$tmp/raw$i.wav")
  whole=$(awk -v d="$secs" 'BEGIN { w = int(d) + 1; print w }')
  ffmpeg -nostdin -loglevel error -y -i "$tmp/raw$i.wav" -af "apad=whole_dur=$whole" -ac 1 -ar 22050 "$piece"
  echo "file '$piece'" >> "$list"
  end=$((start + whole))
  [ "$i" -gt 0 ] && json+=","
  json+="{\"idx\":$i,\"startSec\":$start,\"endSec\":$end,\"text\":\"${sentences[$i]}\"}"
  start=$end
done
json+="]"

ffmpeg -nostdin -loglevel error -y -f concat -safe 0 -i "$list" -ac 1 -ar 44100 -c:a aac -b:a 64k \
  -movflags +faststart "$tmp/spoken.m4a"
echo "$json" > "$tmp/spoken.json"
mv "$tmp/spoken.m4a" "$out/spoken.m4a"
mv "$tmp/spoken.json" "$out/spoken.json"
