#!/usr/bin/env bash
# The window's states under a real X server (Xvfb, with no window manager): the title names the
# program, its keys (the arguments after the program's path) and what it is doing; Pause stops
# the machine and the same key resumes it; the recording chord X lets through (Shift+Ctrl+F5)
# records a clip beside --record, numbered past finished files only; --fullscreen and Alt+Enter show the whole picture at the window's
# real size and come back; a --scale too large for the screen is lowered, said in one line; a
# recording is finished when the window is killed or the X server ends (status 4, no temporary
# file left); a trace FIFO without a reader keeps the window hidden.
set -euo pipefail
demo=$(realpath "$1")
shift
keys="$*"  # the demo's keys, as its add_program call lists them
source "$(dirname "$0")/../../harness.sh"
start_work "window states"
start_xvfb 1280x1024x24
export DISPLAY=$xvfb_display SDL_VIDEODRIVER=x11

start_demo() {  # ARGS...: the demo with a fresh trace, once it shows a frame; sets pid and wid
    rm -f "$work/trace"
    "$demo" --trace "$work/trace" "$@" 2>"$work/err" &
    pid=$!
    wait_until grep -q ' show$' "$work/trace" || fail "no frame shown"
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^demo' | tail -1) ||
        fail "no window appeared"
    timeout 20 xdotool windowfocus --sync "$wid" || fail "the window took no focus"
}
title_says() { xdotool getwindowname "$wid" | grep -q -- "$1"; }
title_lacks() { ! title_says "$1"; }
geometry_is() { [ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = "$1" ]; }
lines() { wc -l <"$work/trace"; }
more_lines_than() { [ "$(lines)" -gt "$1" ]; }
pixel_is() {  # X Y COLOUR: the window shows that colour there
    import -window "$wid" -depth 8 "$work/shot.png" 2>/dev/null &&
        [ "$(convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:)" = "$3" ]
}
ended_with() {  # STATUS WHAT: the demo ended so
    local status
    wait_until sh -c "! kill -0 $pid 2>/dev/null" || fail "$2: the program did not end"
    wait "$pid" && status=0 || status=$?
    [ "$status" -eq "$1" ] || fail "$2: status $status, expected $1: $(cat "$work/err")"
}
gif_whole() {  # FILE: a finished GIF, and nothing temporary beside it
    [ "$(head -c 6 "$1" 2>/dev/null)" = GIF89a ] || fail "$1 is not a finished GIF"
    ! ls "$1".* >/dev/null 2>&1 || fail "a temporary file is left beside $1: $(ls "$1".*)"
}

# A scale too large, a whole-run recording, and a capture folder that holds what a killed run
# left: the capture numbering passes over it.
mkdir "$work/captures"
: >"$work/captures/demo_000.gif.AbC123"
start_demo --scale 10 --record "$work/run.gif" --capture-dir "$work/captures"
grep -qx 'demo: scale 4 is the largest that fits the screen (1280 x 1024), not 10' "$work/err" ||
    fail "the lowered scale was not said: $(cat "$work/err")"
geometry_is 1280x960 || fail "the window is not at scale 4"
title_says "^demo - recording to $work/run.gif - keys $keys - Pause pauses" ||
    fail "title: $(xdotool getwindowname "$wid")"

xdotool key shift+ctrl+F5
wait_until title_says "recording to $work/run.gif, recording to $work/captures/demo_000.gif" ||
    fail "Shift+Ctrl+F5 started no clip: $(xdotool getwindowname "$wid")"

# Paused: no machine time passes, so the trace stands still, and a key typed is lost.
xdotool key Pause
wait_until title_says '^demo - PAUSED, recording' || fail "Pause: $(xdotool getwindowname "$wid")"
# The trace may still take the pass that was under way: paused once it stands still over 0.1 s,
# longer than a pass (71 ms).
trace_still() {
    local before
    before=$(lines)
    sleep 0.1
    paused_at=$(lines)
    [ "$paused_at" -eq "$before" ]
}
wait_until trace_still || fail "the trace did not stand still after Pause"
xdotool key d
sleep 0.5  # the pause's length: the machine would have run seven passes meanwhile
[ "$(lines)" -eq "$paused_at" ] || fail "the machine ran while paused"
xdotool key Pause
wait_until title_lacks PAUSED || fail "Pause did not resume"
wait_until more_lines_than "$((paused_at + 4))" || fail "the machine did not run again"
! grep -q ' key 2064$' "$work/trace" || fail "a key typed while paused reached the program"

xdotool key shift+ctrl+F5
wait_until title_lacks demo_000.gif || fail "Shift+Ctrl+F5 did not stop the clip"
rm "$work/captures/demo_000.gif.AbC123"
gif_whole "$work/captures/demo_000.gif"
xdotool windowkill "$wid"
ended_with 4 "window killed"
gif_whole "$work/run.gif"
grep -q "recorded '$work/run.gif'" "$work/err" || fail "window killed: $(cat "$work/err")"

# A trace FIFO with no reader yet: the window stays hidden while the program waits, so there is
# no window that ignores its close button, and a stop signal ends the wait; once a reader comes,
# the window shows.
mkfifo "$work/fifo"
for reader in none cat; do
    env --default-signal=INT "$demo" --trace "$work/fifo" 2>"$work/err" &
    pid=$!
    wait_until xdotool search --pid "$pid" --name '^demo' || fail "FIFO trace: no window made"
    if [ "$reader" = none ]; then
        ! xdotool search --onlyvisible --pid "$pid" --name '^demo' >/dev/null ||
            fail "FIFO trace: a window shown while the trace waits for its reader"
    else
        cat "$work/fifo" >/dev/null &
        wait_until xdotool search --onlyvisible --pid "$pid" --name '^demo' ||
            fail "FIFO trace: no window shown once the trace has its reader"
    fi
    kill -TERM "$pid"
    ended_with 143 "FIFO trace, reader $reader"
done

# Fullscreen without a window manager: the window covers the screen and shows the whole
# picture, letterboxed (1280 x 960 from row 32); Alt+Enter comes back, and goes again.
start_demo --fullscreen --record "$work/full.gif"
xdotool key c
wait_until grep -q ' key 2E63$' "$work/trace" || fail "c was not typed"
wait_until geometry_is 1280x1024 || fail "--fullscreen: the window does not cover the screen"
blue="srgb(0,0,170)" black="srgb(0,0,0)"
wait_until pixel_is 640 40 "$blue" || fail "--fullscreen: the picture's top is cut off"
pixel_is 640 20 "$black" || fail "--fullscreen: no bar above the picture"
pixel_is 640 985 "$blue" || fail "--fullscreen: the picture's bottom is cut off"
pixel_is 640 1000 "$black" || fail "--fullscreen: no bar below the picture"
xdotool key alt+Return
wait_until geometry_is 960x720 || fail "Alt+Enter did not come back from fullscreen"
wait_until pixel_is 950 710 "$blue" || fail "back from fullscreen: the picture is not whole"
xdotool key alt+Return
wait_until geometry_is 1280x1024 || fail "a second Alt+Enter did not go fullscreen again"

# The X server ends during the recording: it is finished, then status 4.
kill "$xvfb_pid"
ended_with 4 "display gone"
gif_whole "$work/full.gif"
echo "window states: ok"
