#!/usr/bin/env bash
# Runs a command inside the test environment: a private session bus with an
# unlocked keyring, and a private PulseAudio server (null sink + pipe-fed
# microphone) that the capture tests find through PULSE_SERVER.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${QUILLORY_TEST_ENV:-}" ]; then
  export QUILLORY_TEST_ENV=1
  exec dbus-run-session -- bash "$0" "$@"
fi

# Keyring: gnome-keyring's secret service, unlocked with a throw-away password.
if command -v gnome-keyring-daemon >/dev/null; then
  export XDG_DATA_HOME="$(mktemp -d)"
  eval "$(echo -n quillory-test | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL
fi

# Recordings a test leaves behind never reach the user's own state folder.
export XDG_STATE_HOME="$(mktemp -d)"

if [ -x scripts/pulse-test-server.sh ]; then
  # shellcheck source=/dev/null
  source scripts/pulse-test-server.sh
  trap pulse_test_server_stop EXIT
fi

"$@"
