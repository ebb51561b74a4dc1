#!/usr/bin/env bash
# Runs a command against the private PipeWire of the test environment
# (scripts/pipewire-test-server.sh) instead of the private PulseAudio
# server: the variables the tests read point at PipeWire's. Without that
# server the command runs with none set, and the end-to-end tests skip.
set -euo pipefail
unset PULSE_SERVER QUILLORY_TEST_MIC_PIPE
if [ -n "${QUILLORY_PIPEWIRE_PULSE_SERVER:-}" ]; then
    export PULSE_SERVER="$QUILLORY_PIPEWIRE_PULSE_SERVER"
    export QUILLORY_TEST_MIC_PIPE="$QUILLORY_PIPEWIRE_MIC_PIPE"
    export PULSE_CLIENTCONFIG="$QUILLORY_PIPEWIRE_DIR/client.conf"
    export PULSE_COOKIE="$QUILLORY_PIPEWIRE_DIR/home/cookie"
fi
exec "$@"
