#!/usr/bin/env bash
# tools/run-demo --dos's DOSBox (run_dosbox in tools/setup), started in a folder of its own:
# DEMO.COM runs, and a Ctrl+F5 capture lands in that folder, not beside the configuration file.
#   dosbox_run.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../harness.sh"
source "$(dirname "$0")/../../tools/setup"
start_work "dosbox run"
start_xvfb 1024x768x24
# Without this SDL may fall back to drawing in the terminal.
export DISPLAY=$xvfb_display SDL_VIDEODRIVER=x11

mkdir "$work/here"
before=$(ls "$build")
(cd "$work/here" && run_dosbox "$build" "$build/dos/DEMO.COM") >"$work/dosbox.log" 2>&1 &
dosbox_pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --class dosbox | head -1) ||
    fail "no DOSBox window"
timeout 30 xdotool windowfocus --sync "$wid" || fail "the DOSBox window took no focus"
# Mode 13h drawn: 640 x 480 (320 x 200 doubled, 4:3). A capture asked for before the first
# frame would make DOSBox 0.74 abort.
geometry_is() { [ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = "$1" ]; }
wait_until -t 30 geometry_is 640x480 || fail "DEMO.COM showed no frame: $(tail -1 "$work/dosbox.log")"
# A busy DOSBox may miss the key: asked again after a while.
captured() { ls "$work/here"/demo_*.png >/dev/null 2>&1; }
for _ in $(seq 10); do
    not_running "$dosbox_pid" && fail "DOSBox ended: $(tail -1 "$work/dosbox.log")"
    xdotool key ctrl+F5
    wait_until -t 2 captured && break
done
captured || fail "no capture in the folder DOSBox ran in: $(ls "$work/here")"
[ "$(ls "$build")" = "$before" ] || fail "DOSBox wrote into $build: $(ls "$build" | grep -vxF "$before")"
echo "dosbox run: ok"
