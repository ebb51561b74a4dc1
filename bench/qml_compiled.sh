#!/usr/bin/env bash
# How many of App's QML bindings and functions qmlcachegen compiles to C++
# ahead of time, and which it leaves to the interpreter, per file: Qt 6.4
# says so on its logging category qt.qml.compiler.aot ("Compiling ..." for
# each one, "Compilation failed: <why>" for each it leaves).
#   bash bench/qml_compiled.sh [build dir] [-v]    (-v: every reason)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build/main}"
VERBOSE="${2:-}"
ROOT="$PWD"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac
MODULE="$BUILD_DIR/app"
QMLCACHEGEN="${QMLCACHEGEN:-$(qmake6 -query QT_INSTALL_LIBEXECS)/qmlcachegen}"
QT_QML="$(qmake6 -query QT_INSTALL_QML)"
[ -f "$MODULE/Quillory/qmldir" ] || { echo "build first: $MODULE/Quillory/qmldir is missing" >&2; exit 1; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
total=0
failed=0
while IFS= read -r file; do
  rel="${file#app/}"
  log=$(cd "$MODULE" && QT_LOGGING_RULES="qt.qml.compiler.aot=true" "$QMLCACHEGEN" --bare \
    --resource-path "/qt/qml/Quillory/$rel" -I "$QT_QML" -i "$MODULE/Quillory/qmldir" \
    --resource "$MODULE/.rcc/qmake_Quillory.qrc" -o "$out/unit.cpp" "$ROOT/$file" 2>&1 || true)
  n=$(grep -c 'qt.qml.compiler.aot: Compiling ' <<<"$log" || true)
  f=$(grep -c 'qt.qml.compiler.aot: Compilation failed' <<<"$log" || true)
  total=$((total + n))
  failed=$((failed + f))
  printf '%4d of %4d left to the interpreter  %s\n' "$f" "$n" "$rel"
  if [ -n "$VERBOSE" ]; then
    grep 'qt.qml.compiler.aot: Compilation failed' <<<"$log" | sed 's/.*Compilation failed: "//; s/"$//; s/^/      /' || true
  fi
done < <(git ls-files 'app/*.qml' | grep -v '^app/assets/')
echo "all App QML: $failed of $total bindings and functions left to the interpreter"
