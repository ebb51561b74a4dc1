#!/usr/bin/env bash
# Runs a command inside the test environment: a private session bus with an
# unlocked keyring, a private PulseAudio server (null sink + pipe-fed
# microphone) that the capture tests find through PULSE_SERVER, and a
# private PipeWire with the same two that scripts/on-pipewire.sh points a
# test at.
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

servers_stop() {
  if declare -F pulse_test_server_stop >/dev/null; then pulse_test_server_stop; fi
  if declare -F pipewire_test_server_stop >/dev/null; then pipewire_test_server_stop; fi
}
trap servers_stop EXIT
if [ -x scripts/pulse-test-server.sh ]; then
  # shellcheck source=/dev/null
  source scripts/pulse-test-server.sh
fi
if [ -x scripts/pipewire-test-server.sh ]; then
  # shellcheck source=/dev/null
  source scripts/pipewire-test-server.sh
fi

"$@"
