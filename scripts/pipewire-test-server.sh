#!/usr/bin/env bash
# Sourced by scripts/test-env.sh: starts a private PipeWire (pipewire,
# wireplumber and pipewire-pulse, no systemd) with the same null sink and
# pipe-fed microphone as the private PulseAudio server, and exports where to
# find it under names of its own, so both servers live side by side:
#
#   QUILLORY_PIPEWIRE_PULSE_SERVER  unix:<socket> of its PulseAudio protocol
#   QUILLORY_PIPEWIRE_MIC_PIPE      the microphone's FIFO (float32le, 48000 Hz, mono)
#
# scripts/on-pipewire.sh runs a test with these in place of the PulseAudio
# ones. Sink and microphone have the names the PulseAudio server uses.
# Without the three programs nothing is exported and the PipeWire runs of
# the end-to-end tests skip. Defines pipewire_test_server_stop, which ends
# the three processes by their pids.

pipewire_test_server_stop() {
    local pid
    for pid in ${QUILLORY_PIPEWIRE_PIDS:-}; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in ${QUILLORY_PIPEWIRE_PIDS:-}; do
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    unset QUILLORY_PIPEWIRE_PIDS
    if [ -n "${QUILLORY_PIPEWIRE_DIR:-}" ]; then
        rm -rf "$QUILLORY_PIPEWIRE_DIR"
        unset QUILLORY_PIPEWIRE_DIR
    fi
}

pipewire_test_server_start() {
    local p
    for p in pipewire wireplumber pipewire-pulse pactl; do
        if ! command -v "$p" >/dev/null 2>&1; then
            echo "pipewire-test-server: $p missing; the PipeWire runs of the end-to-end tests will skip" >&2
            return 0
        fi
    done
    local dir
    dir="$(mktemp -d "${TMPDIR:-/tmp}/quillory-pipewire.XXXXXX")" || return 0
    chmod 700 "$dir"
    mkdir -m 700 "$dir/runtime" "$dir/state" "$dir/home" "$dir/config"
    mkdir -p "$dir/config/wireplumber/main.lua.d" "$dir/config/wireplumber/bluetooth.lua.d"
    # No hardware: a test server must never take the machine's sound card,
    # camera or headset from the user's own session.
    printf 'alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n' \
        >"$dir/config/wireplumber/main.lua.d/60-quillory-test.lua"
    printf 'bluez_monitor.enabled = false\n' >"$dir/config/wireplumber/bluetooth.lua.d/60-quillory-test.lua"
    # No suspension of idle nodes: WirePlumber 0.4 at times suspends a
    # pipe-fed source while a capture records from it; the source then stops
    # reading its FIFO and the capture hears silence until the graph changes
    # (the writer's audio arrives seconds late). Seen with pipe-fed sources;
    # there is no real input here to try.
    local enable_all=/usr/share/wireplumber/main.lua.d/90-enable-all.lua
    if [ -r "$enable_all" ]; then
        grep -v 'suspend-node' "$enable_all" >"$dir/config/wireplumber/main.lua.d/90-enable-all.lua"
    fi
    printf 'autospawn = no\n' >"$dir/client.conf"
    local socket="$dir/runtime/pulse/native"
    local fifo="$dir/mic.fifo"
    local sink="quillory_spk"
    local mic="quillory_mic"

    # Own runtime, state, config and home folders: no meeting with a user's
    # session server, its saved defaults or its stream volumes.
    local -a env_private=(env -u PULSE_SERVER -u PIPEWIRE_REMOTE XDG_RUNTIME_DIR="$dir/runtime"
        PIPEWIRE_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime/pulse" XDG_STATE_HOME="$dir/state"
        XDG_CONFIG_HOME="$dir/config" HOME="$dir/home" PULSE_CLIENTCONFIG="$dir/client.conf")
    local pids=""
    "${env_private[@]}" pipewire >"$dir/pipewire.log" 2>&1 &
    pids="$pids $!"
    # The other two give up when PipeWire's socket is not there yet.
    for _ in $(seq 1 100); do
        [ -S "$dir/runtime/pipewire-0" ] && break
        sleep 0.1
    done
    "${env_private[@]}" wireplumber >"$dir/wireplumber.log" 2>&1 &
    pids="$pids $!"
    "${env_private[@]}" pipewire-pulse >"$dir/pipewire-pulse.log" 2>&1 &
    pids="$pids $!"
    export QUILLORY_PIPEWIRE_PIDS="$pids"
    export QUILLORY_PIPEWIRE_DIR="$dir"

    local -a ask=(env PULSE_SERVER="unix:$socket" PULSE_CLIENTCONFIG="$dir/client.conf"
        PULSE_COOKIE="$dir/home/cookie" LC_ALL=C timeout 5 pactl)
    local ok=""
    for _ in $(seq 1 100); do
        if [ -S "$socket" ] && "${ask[@]}" info >/dev/null 2>&1; then
            ok=1
            break
        fi
        sleep 0.1
    done
    if [ -n "$ok" ]; then
        ok=""
        if "${ask[@]}" load-module module-null-sink "sink_name=$sink" format=float32le rate=48000 channels=1 \
            >/dev/null \
            && "${ask[@]}" load-module module-pipe-source "source_name=$mic" "file=$fifo" format=float32le \
                rate=48000 channels=1 >/dev/null; then
            # The session manager makes a configured default the default;
            # wait until it has done so for both.
            for _ in $(seq 1 100); do
                "${ask[@]}" set-default-sink "$sink" >/dev/null 2>&1 || true
                "${ask[@]}" set-default-source "$mic" >/dev/null 2>&1 || true
                local info
                info="$("${ask[@]}" info 2>/dev/null)" || info=""
                if grep -qx "Default Sink: $sink" <<<"$info" && grep -qx "Default Source: $mic" <<<"$info"; then
                    ok=1
                    break
                fi
                sleep 0.1
            done
        fi
    fi
    if [ -z "$ok" ]; then
        echo "pipewire-test-server: the private PipeWire did not come up; its end-to-end runs will skip" >&2
        tail -n 20 "$dir"/*.log >&2 2>/dev/null || true
        pipewire_test_server_stop
        return 0
    fi
    export QUILLORY_PIPEWIRE_PULSE_SERVER="unix:$socket"
    export QUILLORY_PIPEWIRE_MIC_PIPE="$fifo"
}

pipewire_test_server_start
