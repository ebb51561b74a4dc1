#!/usr/bin/env bash
# 1 GiB upload to the fake service on loopback: the client (Api, streamed
# 40 MiB parts) against curl sending the same parts to the same server in the
# same run; prints both throughputs and the client's peak resident memory.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/main}"
SIZE_MIB="${SIZE_MIB:-1024}"
cmake --build "$BUILD_DIR" --target quillory-upload-bench >/dev/null
BENCH="$BUILD_DIR/tests/api/quillory-upload-bench"

WORK="$(mktemp -d)"
SERVER_PID=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$SERVER_PID" ]; then wait "$SERVER_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

FILE="$WORK/recording.m4a"
head -c "$((SIZE_MIB * 1024 * 1024))" /dev/urandom >"$FILE"
SIZE=$(stat -c %s "$FILE")
split -b 41943040 -d -a 3 "$FILE" "$WORK/part."

# The server reads stdin until it closes (fd 3 below), then checks that both
# uploads committed the same bytes.
mkfifo "$WORK/in"
"$BENCH" serve <"$WORK/in" >"$WORK/server.out" &
SERVER_PID=$!
exec 3>"$WORK/in"
for _ in $(seq 100); do [ -s "$WORK/server.out" ] && break; sleep 0.1; done
read -r ORIGIN TOKEN S_CLIENT S_CURL <"$WORK/server.out"

CLIENT_OUT=$("$BENCH" client "$ORIGIN" "$TOKEN" "$S_CLIENT" "$FILE")
CLIENT_S=$(sed -n 's/.*client_seconds=\([0-9.]*\).*/\1/p' <<<"$CLIENT_OUT")
RSS=$(sed -n 's/.*peak_rss_mib=\([0-9.]*\).*/\1/p' <<<"$CLIENT_OUT")

H=(-sS -o /dev/null -f -H "Authorization: Bearer $TOKEN")
curl "${H[@]}" -H "Content-Type: application/json" \
  -d "{\"filename\":\"recording.m4a\",\"size\":$SIZE}" "$ORIGIN/api/sessions/$S_CURL/upload/init"
START=$(date +%s.%N)
OFFSET=0
for PART in "$WORK"/part.*; do
  curl "${H[@]}" -X POST -H "Content-Type: application/octet-stream" -T "$PART" \
    "$ORIGIN/api/sessions/$S_CURL/upload/part?offset=$OFFSET"
  OFFSET=$((OFFSET + $(stat -c %s "$PART")))
done
END=$(date +%s.%N)
curl "${H[@]}" -X POST -H "Content-Type: application/json" -d "{}" "$ORIGIN/api/sessions/$S_CURL/upload/complete"
CURL_S=$(echo "$END - $START" | bc -l)

exec 3>&-
wait "$SERVER_PID"
SERVER_PID=""

awk -v size="$SIZE" -v c="$CLIENT_S" -v k="$CURL_S" -v rss="$RSS" 'BEGIN {
  mib = size / 1048576
  printf "file: %.0f MiB\n", mib
  printf "client: %.2f s, %.0f MiB/s, peak RSS %.1f MiB\n", c, mib / c, rss
  printf "curl:   %.2f s, %.0f MiB/s\n", k, mib / k
  printf "client / curl throughput: %.0f%%\n", 100 * k / c
}'
