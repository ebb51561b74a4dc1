#!/usr/bin/env bash
# Sourced by scripts/test-env.sh: starts a private PulseAudio daemon for the
# capture tests and exports where to find it.
#
#   PULSE_SERVER            unix:<socket> of the private daemon
#   QUILLORY_TEST_SINK      the null sink (the default sink: "system sound")
#   QUILLORY_TEST_MIC       the pipe-fed source (the default source: "microphone")
#   QUILLORY_TEST_MIC_PIPE  its FIFO: float32le, 48000 Hz, mono
#
# The pipe source only reads while something records from it, so a writer
# must not block on a full FIFO: tests write from a thread or non-blocking.
# Without pulseaudio nothing is exported and the end-to-end tests skip.
# Defines pulse_test_server_stop, which ends that daemon by its pid.

pulse_test_server_stop() {
    if [ -n "${QUILLORY_PULSE_PID:-}" ]; then
        kill "$QUILLORY_PULSE_PID" 2>/dev/null || true
        # Give it a moment to remove its socket, then make sure it is gone.
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$QUILLORY_PULSE_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$QUILLORY_PULSE_PID" 2>/dev/null || true
        unset QUILLORY_PULSE_PID
    fi
    if [ -n "${QUILLORY_PULSE_DIR:-}" ]; then
        rm -rf "$QUILLORY_PULSE_DIR"
        unset QUILLORY_PULSE_DIR
    fi
}

pulse_test_server_start() {
    if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
        echo "pulse-test-server: pulseaudio or pactl missing; capture end-to-end tests will skip" >&2
        return 0
    fi
    local dir
    dir="$(mktemp -d "${TMPDIR:-/tmp}/quillory-pulse.XXXXXX")" || return 0
    chmod 700 "$dir"
    mkdir -m 700 "$dir/runtime" "$dir/state" "$dir/home"
    local socket="$dir/native"
    local fifo="$dir/mic.fifo"
    local sink="quillory_spk"
    local mic="quillory_mic"
    printf 'autospawn = no\n' >"$dir/client.conf"

    # The daemon gets its own runtime, state and home folders so it never
    # meets a user's session daemon, cookie or saved stream volumes.
    if ! env XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime/pulse" \
        PULSE_STATE_PATH="$dir/state" HOME="$dir/home" PULSE_CLIENTCONFIG="$dir/client.conf" \
        pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit --disallow-module-loading=no \
        --use-pid-file=yes --log-target=file:"$dir/pulse.log" \
        -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
        -L "module-null-sink sink_name=$sink format=float32le rate=48000 channels=1" \
        -L "module-pipe-source source_name=$mic file=$fifo format=float32le rate=48000 channels=1" \
        >/dev/null 2>&1; then
        echo "pulse-test-server: pulseaudio did not start (see $dir/pulse.log); capture end-to-end tests will skip" >&2
        cat "$dir/pulse.log" >&2 2>/dev/null || true
        rm -rf "$dir"
        return 0
    fi

    local pid=""
    local ok=""
    for _ in $(seq 1 100); do
        [ -z "$pid" ] && [ -s "$dir/runtime/pulse/pid" ] && pid="$(cat "$dir/runtime/pulse/pid")"
        if [ -S "$socket" ] && PULSE_SERVER="unix:$socket" PULSE_CLIENTCONFIG="$dir/client.conf" \
            timeout 5 pactl info >/dev/null 2>&1; then
            ok=1
            break
        fi
        sleep 0.1
    done
    [ -z "$pid" ] && [ -s "$dir/runtime/pulse/pid" ] && pid="$(cat "$dir/runtime/pulse/pid")"
    export QUILLORY_PULSE_PID="$pid"
    export QUILLORY_PULSE_DIR="$dir"
    if [ -z "$ok" ]; then
        echo "pulse-test-server: the private server did not answer; capture end-to-end tests will skip" >&2
        pulse_test_server_stop
        return 0
    fi

    export PULSE_SERVER="unix:$socket"
    export PULSE_CLIENTCONFIG="$dir/client.conf"
    # libpulse looks for a cookie; the socket accepts anonymous clients.
    export PULSE_COOKIE="$dir/home/cookie"
    export QUILLORY_TEST_SINK="$sink"
    export QUILLORY_TEST_MIC="$mic"
    export QUILLORY_TEST_MIC_PIPE="$fifo"
    pactl set-default-sink "$sink" >/dev/null 2>&1 || true
    pactl set-default-source "$mic" >/dev/null 2>&1 || true
}

pulse_test_server_start
