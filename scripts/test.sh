#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen.
# QUILLORY_SANITIZE=1 does the same on the AddressSanitizer + UBSan build
# (build/sanitize); any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
if [ "${QUILLORY_SANITIZE:-0}" = 1 ]; then
  BUILD_DIR="${BUILD_DIR:-build/sanitize}"
  source scripts/sanitizer-env.sh
else
  BUILD_DIR="${BUILD_DIR:-build/main}"
fi
export QT_QPA_PLATFORM=offscreen
exec bash scripts/test-env.sh ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
