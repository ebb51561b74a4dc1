#!/usr/bin/env bash
# Configures and builds into build/<name> (default: build/main).
# QUILLORY_SANITIZE=1 builds the AddressSanitizer + UBSan variant into
# build/sanitize instead (lighter optimisation, line tables only).
set -euo pipefail
cd "$(dirname "$0")/.."
CONFIGURE=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${QUILLORY_SANITIZE:-0}" = 1 ]; then
  BUILD_DIR="${BUILD_DIR:-build/sanitize}"
  CONFIGURE+=(-DQUILLORY_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
else
  BUILD_DIR="${BUILD_DIR:-build/main}"
fi
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" "${CONFIGURE[@]}"
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-$(nproc)}"
