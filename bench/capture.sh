#!/usr/bin/env bash
# Capture figures: offline mix + encode speed on one core, live CPU time of
# a 60 s capture of both sources against a private PulseAudio server (with
# 30 s chunks and their sizes), and a 30 s spoken chunk decoded back.
#   bash bench/capture.sh [build dir]
# Settings (environment): OFFLINE_MIN (minutes, default 10), LIVE_S (default 60) and
# SPOKEN_S (seconds, default 30) of audio for the three figures.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-${BUILD_DIR:-build/main}}"
BENCH="$BUILD_DIR/tests/capture/capture_bench"
OFFLINE_MIN="${OFFLINE_MIN:-10}"
LIVE_S="${LIVE_S:-60}"
SPOKEN_S="${SPOKEN_S:-30}"
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

echo "== offline, one core"
taskset -c 0 "$BENCH" offline "$OFFLINE_MIN" 2>&1 | grep -v Qavg

if [ -z "${PULSE_SERVER:-}" ]; then
    # shellcheck source=/dev/null
    source scripts/pulse-test-server.sh
    trap pulse_test_server_stop EXIT
fi
[ -n "${QUILLORY_TEST_MIC_PIPE:-}" ] || { echo "no private PulseAudio server; live figures skipped" >&2; exit 0; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/quillory-bench.XXXXXX")"
PIDS=()
cleanup_bench() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap 'cleanup_bench; pulse_test_server_stop 2>/dev/null || true' EXIT

# Feeds the microphone FIFO and the sink in real time from processes of their own.
feed() { # <seconds> <mic raw f32 48k file or ""> 
    local secs="$1" micraw="$2"
    if [ -n "$micraw" ]; then
        ffmpeg -nostdin -hide_banner -loglevel error -re -f f32le -ar 48000 -ac 1 -i "$micraw" \
            -f f32le -y "$QUILLORY_TEST_MIC_PIPE" 2>/dev/null &
    else
        ffmpeg -nostdin -hide_banner -loglevel error -re -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$secs" \
            -af volume=0.3 -f f32le -y "$QUILLORY_TEST_MIC_PIPE" 2>/dev/null &
    fi
    PIDS+=($!)
}
play_system() { # <seconds>
    ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i "sine=frequency=1000:sample_rate=48000:duration=$1" \
        -af volume=0.3 -f f32le - 2>/dev/null | pacat --playback --raw --device="$QUILLORY_TEST_SINK" \
        --format=float32le --rate=48000 --channels=1 &
    PIDS+=($!)
}

echo "== live, $LIVE_S s, microphone + system sound"
feed $((LIVE_S + 2)) ""
play_system $((LIVE_S + 2))
"$BENCH" live "$LIVE_S" "$WORK" 2>&1 | grep -v Qavg
for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
PIDS=()

echo "== $SPOKEN_S s spoken chunk"
espeak-ng -v en -s 150 -w "$WORK/speech.wav" \
    "This is a test of the Quillory meeting recorder. The microphone records speech, the system sound is mixed in, and every thirty seconds a chunk is written." 
# Loop the sentence to two seconds more of float32 48 kHz mono.
ffmpeg -nostdin -hide_banner -loglevel error -stream_loop -1 -i "$WORK/speech.wav" -t $((SPOKEN_S + 2)) -ar 48000 -ac 1 \
    -f f32le -y "$WORK/speech.f32"
mkdir -p "$WORK/speech"
feed $((SPOKEN_S + 2)) "$WORK/speech.f32"
"$BENCH" live "$SPOKEN_S" "$WORK/speech" 2>&1 | grep -v Qavg
"$BENCH" compare "$WORK/speech.f32" "$WORK/speech/chunk_0.m4a" 2>&1 | grep -v Qavg
ffprobe -hide_banner -v error -show_entries stream=codec_name,sample_rate,channels:format=duration,size \
    -of compact "$WORK/speech/chunk_0.m4a"
ffmpeg -nostdin -hide_banner -i "$WORK/speech/chunk_0.m4a" -af volumedetect -f null - 2>&1 | grep -E "mean_volume|max_volume"
if [ -n "${KEEP_CHUNK:-}" ]; then cp "$WORK/speech/chunk_0.m4a" "$KEEP_CHUNK"; fi
