#!/usr/bin/env bash
# Quillory against the simplest thing that does each job, side by side in
# one run (A B A B ...), printed as one table of min/median/max and the ratio
# of the medians. Absolute times drift with the machine's load; the ratios
# much less.
#   bash bench/compare.sh
# Settings (environment): RUNS (default 5; fewer only for a smoke run), IDLE_S (memory after idle,
# default 10), LIVE_S (live capture window, default 20), AUDIO_S (offline
# samples, default 600), UPLOAD_MIB (default 1024), ONLY (a space-separated
# subset of: startup capture offline upload), NO_BUILD=1 (use the programs
# as they are built), UPLOADER (the upload client of another build, to compare
# two builds against the same reference), CAPTURE_BENCH (the same for the
# capture bench).
set -euo pipefail
cd "$(dirname "$0")/.."
# A private session bus, keyring and PulseAudio server, as the tests have.
if [ -z "${QUILLORY_TEST_ENV:-}" ]; then
  exec bash scripts/test-env.sh bash bench/compare.sh "$@"
fi

RUNS="${RUNS:-5}"
[ "$RUNS" -ge 1 ] || RUNS=1
IDLE_S="${IDLE_S:-10}"
LIVE_S="${LIVE_S:-20}"
AUDIO_S="${AUDIO_S:-600}"
UPLOAD_MIB="${UPLOAD_MIB:-1024}"
ONLY="${ONLY:-startup capture offline upload}"
BUILD_DIR="${BUILD_DIR:-build/main}"

[ -f "$BUILD_DIR/build.ninja" ] || BUILD_JOBS="${BUILD_JOBS:-3}" bash scripts/build.sh >/dev/null
[ -n "${NO_BUILD:-}" ] || cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-3}" --target quillory quillory-standin capture_bench \
  quillory-upload-bench quillory-reference-window quillory-discard-server >/dev/null

QUILLORY="$BUILD_DIR/host/quillory"
REFERENCE="$BUILD_DIR/bench/quillory-reference-window"
STANDIN="$BUILD_DIR/tests/fakeservice/quillory-standin"
CAPTURE="${CAPTURE_BENCH:-$BUILD_DIR/tests/capture/capture_bench}"
UPLOADER="${UPLOADER:-$BUILD_DIR/tests/api/quillory-upload-bench}"
DISCARD="$BUILD_DIR/bench/quillory-discard-server"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/quillory-compare.XXXXXX")"
PIDS=()
stop_all() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  PIDS=()
}
trap 'stop_all; rm -rf "$WORK"' EXIT
RESULTS="$WORK/results"
: >"$RESULTS"
record() { echo "$1|$2|$3" >>"$RESULTS"; } # figure, side (q|r), value

# Reads the child's output until a line holds $marker; prints what follows it.
await_line() { # <fd> <marker>
  local line
  while IFS= read -r -t 60 line <&"$1"; do
    case "$line" in *"$2"*) echo "${line##*"$2"}"; return 0 ;; esac
  done
  return 1
}

rss_mib() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# ---------------------------------------------------------------- start-up
# One start of a program: ms from exec to the first frame of its first
# screen, then (with a memory figure name) its resident memory after IDLE_S.
start_once() { # <figure> <memory figure or -> <side> <program> [args]
  local figure="$1" memory="$2" side="$3"
  shift 3
  local fifo="$WORK/log.$RANDOM"
  mkfifo "$fifo"
  local start pid
  start=$(date +%s%3N)
  QT_LOGGING_RULES="quillory.host.startup.info=true" "$@" >"$fifo" 2>&1 &
  pid=$!
  exec 4<"$fifo"
  local at
  if at=$(await_line 4 "first screen at "); then
    record "$figure" "$side" "$((at - start))"
  else
    echo "no first screen from $1" >&2
  fi
  cat <&4 >/dev/null &
  local drain=$!
  if [ "$memory" != - ]; then
    sleep "$IDLE_S" # the idle time is the measurement
    record "$memory" "$side" "$(rss_mib "$pid")"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wait "$drain" 2>/dev/null || true
  exec 4<&-
  rm -f "$fifo"
}

startup_pairs() { # <platform label> <signed-in?>
  local label="$1" signed="$2" memory=-
  [ "$signed" = out ] && memory="resident memory, idle ${IDLE_S} s, $label (MiB)"
  local figure="start -> first screen, $label, signed $signed (ms)"
  for _ in $(seq "$RUNS"); do
    start_once "$figure" "$memory" q "$QUILLORY"
    start_once "$figure" "$memory" r "$REFERENCE"
  done
}

bench_startup() {
  local standin_out="$WORK/standin.out"
  "$STANDIN" --port 0 >"$standin_out" 2>/dev/null &
  PIDS+=($!)
  local origin=""
  for _ in $(seq 100); do origin=$(head -1 "$standin_out"); [ -n "$origin" ] && break; sleep 0.05; done
  export QUILLORY_ORIGIN="$origin"
  # Past the introduction: the first screen is the sign-in screen, or the
  # main shell once a sign-in is kept.
  export XDG_CONFIG_HOME="$WORK/config"
  mkdir -p "$XDG_CONFIG_HOME/Quillory"
  printf '[General]\nonboarded_v1=true\n' >"$XDG_CONFIG_HOME/Quillory/Quillory.ini"

  local display_fifo="$WORK/display"
  mkfifo "$display_fifo"
  Xvfb -displayfd 5 -screen 0 1366x768x24 -nolisten tcp 5>"$display_fifo" 2>/dev/null &
  PIDS+=($!)
  local display
  read -r display <"$display_fifo"

  QT_QPA_PLATFORM=offscreen startup_pairs offscreen out
  QT_QPA_PLATFORM=xcb DISPLAY=":$display" startup_pairs Xvfb out

  local token
  token=$(curl -sS -H "Content-Type: application/json" \
    -d '{"email":"demo@quillory.local","password":"demo1234"}' "$origin/api/auth/login" |
    sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
  QT_QPA_PLATFORM=offscreen "$UPLOADER" keep-sign-in "$token" >/dev/null 2>&1 || echo "sign-in not kept" >&2
  QT_QPA_PLATFORM=offscreen startup_pairs offscreen in
  QT_QPA_PLATFORM=xcb DISPLAY=":$display" startup_pairs Xvfb in
  stop_all
  unset QUILLORY_ORIGIN XDG_CONFIG_HOME
}

# ---------------------------------------------------------------- capture
cpu_ticks() { # <pid>... : user + system clock ticks of those processes
  local total=0 pid
  for pid in "$@"; do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

# Speech from espeak-ng, looped, as float32 48 kHz mono.
make_speech() { # <seconds> <out.f32> <voice>
  espeak-ng -v "$3" -s 150 -w "$WORK/speech.wav" \
    "This is a test of the meeting recorder. The microphone records speech, the computer's own sound is \
mixed in, and every thirty seconds a chunk is written and sent while the meeting goes on."
  ffmpeg -nostdin -hide_banner -loglevel error -stream_loop -1 -i "$WORK/speech.wav" -t "$1" -ar 48000 -ac 1 \
    -f f32le -y "$2"
}

# The microphone FIFO and the sink fed in real time by processes of their own.
feed_sources() { # <seconds>
  ffmpeg -nostdin -hide_banner -loglevel error -re -f f32le -ar 48000 -ac 1 -i "$WORK/mic.f32" -t "$1" \
    -f f32le -y "$QUILLORY_TEST_MIC_PIPE" 2>/dev/null &
  FEEDERS=($!)
  ffmpeg -nostdin -hide_banner -loglevel error -re -f f32le -ar 48000 -ac 1 -i "$WORK/sys.f32" -t "$1" \
    -f f32le - 2>/dev/null | pacat --playback --raw --device="$QUILLORY_TEST_SINK" \
    --format=float32le --rate=48000 --channels=1 2>/dev/null &
  FEEDERS+=($!)
}
stop_feeders() {
  for pid in "${FEEDERS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${FEEDERS[@]}"; do wait "$pid" 2>/dev/null || true; done
}

# CPU of the measured processes over LIVE_S, after two seconds of settling.
live_window() { # <side> <pid>...
  local side="$1"
  shift
  sleep 2 # let both streams start; the window below is the measurement
  local before after
  before=$(cpu_ticks "$@")
  sleep "$LIVE_S"
  after=$(cpu_ticks "$@")
  record "live capture CPU, mic + system (% of a core)" "$side" \
    "$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$LIVE_S" 'BEGIN {printf "%.2f", 100 * t / hz / s}')"
}

capture_quillory() {
  local out="$WORK/q-chunks"
  rm -rf "$out" && mkdir -p "$out"
  feed_sources $((LIVE_S + 6))
  QT_QPA_PLATFORM=offscreen "$CAPTURE" live $((LIVE_S + 3)) "$out" >/dev/null 2>&1 &
  local pid=$!
  live_window q "$pid"
  wait "$pid" || true
  stop_feeders
}

capture_reference() {
  local out="$WORK/r-chunks"
  rm -rf "$out" && mkdir -p "$out"
  rm -f "$WORK/mic.pipe" "$WORK/sys.pipe"
  mkfifo "$WORK/mic.pipe" "$WORK/sys.pipe"
  feed_sources $((LIVE_S + 6))
  local fmt=(--raw --format=float32le --rate=48000 --channels=1)
  parec "${fmt[@]}" --device="$QUILLORY_TEST_MIC" >"$WORK/mic.pipe" 2>/dev/null &
  local mic=$!
  parec "${fmt[@]}" --device="$QUILLORY_TEST_SINK.monitor" >"$WORK/sys.pipe" 2>/dev/null &
  local sys=$!
  ffmpeg -nostdin -hide_banner -loglevel error -f f32le -ar 48000 -ac 1 -i "$WORK/mic.pipe" \
    -f f32le -ar 48000 -ac 1 -i "$WORK/sys.pipe" -filter_complex amix=inputs=2:normalize=0 \
    -c:a aac -b:a 64k -ar 48000 -ac 1 -f segment -segment_time 30 "$out/chunk_%d.m4a" &
  local enc=$!
  live_window r "$mic" "$sys" "$enc"
  kill -INT "$enc" 2>/dev/null || true
  wait "$enc" 2>/dev/null || true
  kill "$mic" "$sys" 2>/dev/null || true
  wait "$mic" "$sys" 2>/dev/null || true
  stop_feeders
}

bench_capture() {
  if [ -z "${QUILLORY_TEST_MIC_PIPE:-}" ]; then
    echo "no private PulseAudio server: capture figures skipped" >&2
    return
  fi
  make_speech $((LIVE_S + 8)) "$WORK/mic.f32" en
  make_speech $((LIVE_S + 8)) "$WORK/sys.f32" en+f3
  for _ in $(seq "$RUNS"); do
    capture_quillory
    capture_reference
  done
}

# ---------------------------------------------------------------- offline
cpu_of() { # <command...>: user + system seconds of the whole process
  /usr/bin/time -f "%U %S" -o "$WORK/time" "$@" >/dev/null 2>&1
  awk '{printf "%.3f", $1 + $2}' "$WORK/time"
}

bench_offline() {
  make_speech "$AUDIO_S" "$WORK/off-mic.f32" en
  make_speech "$AUDIO_S" "$WORK/off-sys.f32" en+f3
  local cpu figure="offline mix + encode, one core (x realtime)"
  for _ in $(seq "$RUNS"); do
    cpu=$(QT_QPA_PLATFORM=offscreen cpu_of taskset -c 0 "$CAPTURE" encode "$WORK/off-sys.f32" "$WORK/off-mic.f32" \
      "$WORK/off-q.m4a")
    record "$figure" q "$(awk -v s="$AUDIO_S" -v c="$cpu" 'BEGIN {printf "%.0f", s / c}')"
    cpu=$(cpu_of taskset -c 0 ffmpeg -nostdin -hide_banner -loglevel error -threads 1 \
      -f f32le -ar 48000 -ac 1 -i "$WORK/off-sys.f32" -f f32le -ar 48000 -ac 1 -i "$WORK/off-mic.f32" \
      -filter_complex amix=inputs=2:normalize=0 -c:a aac -b:a 64k -y "$WORK/off-r.m4a")
    record "$figure" r "$(awk -v s="$AUDIO_S" -v c="$cpu" 'BEGIN {printf "%.0f", s / c}')"
  done
}

# ---------------------------------------------------------------- upload
bench_upload() {
  local file="$WORK/recording.m4a"
  head -c "$((UPLOAD_MIB * 1048576))" /dev/urandom >"$file"
  local size
  size=$(stat -c %s "$file")
  split -b 41943040 -d -a 3 "$file" "$WORK/part."

  mkfifo "$WORK/discard.in"
  "$DISCARD" <"$WORK/discard.in" >"$WORK/discard.out" 2>"$WORK/discard.err" &
  local server=$!
  exec 6>"$WORK/discard.in"
  local origin=""
  for _ in $(seq 100); do origin=$(head -1 "$WORK/discard.out"); [ -n "$origin" ] && break; sleep 0.05; done
  local token="bench-token" speed="upload ${UPLOAD_MIB} MiB to a discarding server (MiB/s)"
  local peak="upload peak resident memory (MiB)"
  local h=(-sS -o /dev/null -f -H "Authorization: Bearer $token")
  for run in $(seq "$RUNS"); do
    local out
    out=$("$UPLOADER" client "$origin" "$token" "client-$run" "$file" 2>/dev/null)
    record "$speed" q "$(sed -n 's/.*client_seconds=\([0-9.]*\).*/\1/p' <<<"$out" |
      awk -v m="$UPLOAD_MIB" '{printf "%.0f", m / $1}')"
    record "$peak" q "$(sed -n 's/.*peak_rss_mib=\([0-9.]*\).*/\1/p' <<<"$out")"

    curl "${h[@]}" -H "Content-Type: application/json" -d "{\"filename\":\"recording.m4a\",\"size\":$size}" \
      "$origin/api/sessions/curl-$run/upload/init"
    local start end offset=0
    start=$(date +%s%N)
    for part in "$WORK"/part.*; do
      /usr/bin/time -f "%M" -a -o "$WORK/curl.rss" curl "${h[@]}" -X POST -H "Content-Type: application/octet-stream" \
        -T "$part" "$origin/api/sessions/curl-$run/upload/part?offset=$offset"
      offset=$((offset + $(stat -c %s "$part")))
    done
    curl "${h[@]}" -X POST -H "Content-Type: application/json" -d "{}" \
      "$origin/api/sessions/curl-$run/upload/complete"
    end=$(date +%s%N)
    record "$speed" r "$(awk -v m="$UPLOAD_MIB" -v ns=$((end - start)) 'BEGIN {printf "%.0f", m / (ns / 1e9)}')"
    record "$peak" r "$(sort -n "$WORK/curl.rss" | tail -1 | awk '{printf "%.1f", $1 / 1024}')"
    rm -f "$WORK/curl.rss"
  done
  exec 6>&-
  wait "$server" || true
  # Every upload must have reached the server whole.
  awk -v size="$size" '$2 != size {bad = 1; print "incomplete upload: " $0 > "/dev/stderr"} END {exit bad}' \
    "$WORK/discard.err" || true
  rm -f "$file" "$WORK"/part.*
}

# ---------------------------------------------------------------- the table
for part in $ONLY; do "bench_$part"; done

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $RUNS runs of each, alternating"
awk -F'|' '
  function stats(key,   n, i, j, t, v) {
    n = split(vals[key], v, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    med[key] = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    return sprintf("%8.2f %8.2f %8.2f", v[1], med[key], v[n])
  }
  { if (!($1 in seen)) { seen[$1] = 1; order[++count] = $1 } vals[$1 "|" $2] = vals[$1 "|" $2] " " $3 }
  # The aim of each figure as a bound on its ratio ("<" at most, ">" at least).
  function aim(f) {
    if (f ~ /^start/) return (f ~ /Xvfb/) ? "< 1.20" : "< 1.50"
    if (f ~ /^resident memory/) return (f ~ /Xvfb/) ? "< 1.10" : "< 1.30"
    if (f ~ /^live capture/) return "< 0.50"
    if (f ~ /^offline/) return "> 3.21"
    if (f ~ /^upload .*MiB\/s/) return "> 3.78"
    return ""
  }
  END {
    printf "%-58s %-26s %-26s %-7s %-8s %s\n", "figure", "Quillory min/median/max", "reference min/median/max", "ratio", "aim", "met"
    for (i = 1; i <= count; i++) {
      f = order[i]; q = stats(f "|q"); r = stats(f "|r")
      ratio = med[f "|r"] ? med[f "|q"] / med[f "|r"] : 0
      a = aim(f); bound = substr(a, 3) + 0
      met = (a == "" || !med[f "|r"]) ? "" : ((substr(a, 1, 1) == "<") ? (ratio <= bound ? "yes" : "no") : (ratio >= bound ? "yes" : "no"))
      printf "%-58s %-26s %-26s %6.2fx %-8s %s\n", f, q, r, ratio, (a == "" ? "" : a "x"), met
    }
  }' "$RESULTS"
echo "references: a Qt Quick window with one Material page; parec x2 | ffmpeg amix + AAC 64 kbit/s in 30 s"
echo "segments; ffmpeg amix + AAC on the same samples; curl sending the same 40 MiB parts to the same server."
echo "ratio = Quillory / reference (for x realtime and MiB/s, higher is better; for the rest, lower);"
echo "aim = the bound on the ratio (the offline and upload aims keep the ratios measured before)"
