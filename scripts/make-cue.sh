#!/usr/bin/env bash
# make-cue.sh VOICE TEXT_FILE OUT.mp3
# Speaks the text with espeak-ng and encodes it as MP3. Where espeak-ng has
# no such voice (or is missing) the cue is a short neutral two-note tone.
set -uo pipefail
voice="$1" text="$2" out="$3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$(dirname "$out")"

if command -v espeak-ng >/dev/null && espeak-ng --voices="$voice" 2>/dev/null | tail -n +2 | grep -q . \
    && espeak-ng -v "$voice" -s 150 -f "$text" -w "$tmp/cue.wav" 2>/dev/null; then
    ffmpeg -nostdin -loglevel error -y -i "$tmp/cue.wav" \
        -af "afade=t=in:d=0.02,areverse,silenceremove=start_periods=1:start_threshold=-50dB,areverse" \
        -ac 1 -ar 22050 -codec:a libmp3lame -b:a 64k "$out" && exit 0
fi
ffmpeg -nostdin -loglevel error -y \
    -f lavfi -i "sine=frequency=660:duration=0.14" -f lavfi -i "sine=frequency=990:duration=0.22" \
    -filter_complex "[0][1]concat=n=2:v=0:a=1,afade=t=out:st=0.28:d=0.08,volume=0.5" \
    -ac 1 -ar 22050 -codec:a libmp3lame -b:a 64k "$out" && exit 0
# Without ffmpeg the cue is an empty file: the player fails and the
# recording starts without a cue.
: > "$out"
