#!/usr/bin/env bash
# The window front-end for real, under Xvfb: the window opens at 3x in 4:3, shows the start
# frame, takes typed keys, saves a Ctrl+F5 capture that equals the frame, and "b" ends the
# program with status 0. Also: with no display, or one that does not answer, one line on stderr
# and status 2; stop signals give 128 + N on a whole trace line; a destroyed window or a lost X
# server one line and 4.
set -euo pipefail
demo=$(realpath "$1") frame_diff=$(realpath "$2")
source "$(dirname "$0")/../../harness.sh"
start_work "window smoke"
# Waits up to 20 s for PID to end; its status in $status.
wait_exit() {
    wait_until -t 20 -e 0.05 not_running "$1" || fail "the program did not end"
    wait "$1" && status=0 || status=$?
}

# No display: none named, with the X11 driver asked for and with no driver named (where SDL
# would fall back to one that shows nothing); and one named where no X server answers (:99999,
# a number no X server here takes). Either way one line, naming the display where there is one,
# nothing runs and an existing trace is kept.
while read -r display driver says; do
    [ "$display" = - ] && display=
    [ "$driver" = - ] && driver=
    echo keep >"$work/kept"
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${display:+DISPLAY=$display} \
        ${driver:+SDL_VIDEODRIVER=$driver} "$demo" --trace "$work/kept" 2>"$work/err"
    status=$?
    set -e
    case="DISPLAY '$display', driver '$driver'"
    [ "$status" -eq 2 ] || fail "$case: status $status, expected 2"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$case: expected one line, got: $(cat "$work/err")"
    grep -q -- "($says); without one, run: demo --headless --script" "$work/err" ||
        fail "$case: $(cat "$work/err")"
    [ "$(cat "$work/kept")" = keep ] || fail "$case: the trace file was emptied"
done <<'CASES'
-       x11 x11 not available
-       -   no display
:99999  x11 no X display answers at :99999
:99999  -   no X display answers at :99999
CASES

start_xvfb 1280x1024x24
export DISPLAY=$xvfb_display
export SDL_VIDEODRIVER=x11

mkdir "$work/captures"
"$demo" --trace "$work/trace" --capture-dir "$work/captures" 2>"$work/first_err" &
demo_pid=$!
wait_for_trace() {  # PATTERN: until the trace has a line matching it
    for _ in $(seq 200); do grep -q "$1" "$work/trace" 2>/dev/null && return 0; sleep 0.05; done
    fail "the trace never showed '$1'"
}
# The trace opens once the window and its renderer exist (SDL may replace the first X window
# when it sets up the renderer), so the window is looked for after the first frame.
wait_for_trace ' show$'
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$demo_pid" --name '^demo - ' | tail -1) ||
    fail "no window appeared"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 960x720 ] || fail "window is $geometry, expected 960x720 (4:3 at 3x)"
# Colour of a window pixel at (x, y), as the window shows it.
pixel() {
    import -window "$wid" -depth 8 "$work/shot.png"
    convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:
}
# X Y COLOUR WHAT: until the window shows that colour there (a frame is presented within a pass).
expect_pixel() {
    local got
    for _ in $(seq 50); do
        got=$(pixel "$1" "$2")
        [ "$got" = "$3" ] && return 0
        sleep 0.1
    done
    fail "$4: pixel ($1, $2) is $got, expected $3"
}

wait_for_trace ' show$'
# Sprite row 3 is light grey (7) from column 10; the pixel left of it is the black background.
# A pixel (x, y) of the picture is 3 wide and 3.6 tall at 3x in 4:3: its centre.
expect_pixel $((10 * 3 + 1)) $((13 * 36 / 10 + 1)) "srgb(170,170,170)" "no sprite at (10, 13)"
expect_pixel $((9 * 3 + 1)) $((13 * 36 / 10 + 1)) "srgb(0,0,0)" "background not black"

# Keys go through XTEST to the focused window: xdotool sends a key's release after its press,
# and the window may be gone by then ("b" ends the program), which --window would report.
xdotool windowfocus --sync "$wid"
xdotool key c
wait_for_trace ' key 2E63$'
expect_pixel 1 1 "srgb(0,0,170)" "background did not step to colour 1"

# Asked to be narrower than the picture, the window keeps its minimum width (Xvfb has no window
# manager to keep it) and shows the picture whole, letterboxed: 320 x 240 in the middle of
# 320 x 1000.
xdotool windowsize --sync "$wid" 200 1000
for _ in $(seq 100); do
    [ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = 320x1000 ] && break
    sleep 0.05
done
[ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = 320x1000 ] ||
    fail "narrow window: not kept 320 wide: $(xdotool getwindowgeometry "$wid")"
expect_pixel 160 370 "srgb(0,0,0)" "tall window: the picture is not letterboxed"
expect_pixel 160 390 "srgb(0,0,170)" "tall window: the picture's top is cut off"
expect_pixel 160 610 "srgb(0,0,170)" "tall window: the picture's bottom is cut off"
expect_pixel 160 630 "srgb(0,0,0)" "tall window: the picture is stretched"
xdotool windowsize --sync "$wid" 960 720

# Ctrl+F5 saves the frame shown as demo_000.png in the capture folder, never reaching the
# program: it equals the desktop build's shot for the same key.
xdotool key ctrl+F5
wait_until test -s "$work/captures/demo_000.png" || fail "Ctrl+F5 saved no capture"
(cd "$work" && printf '100 key c\n300 shot want.png\n' >want.txt &&
    "$demo" --headless --script want.txt) || true
"$frame_diff" "$work/captures/demo_000.png" "$work/want.png" ||
    fail "the Ctrl+F5 capture is not the frame shown"
grep -q ' key 6200$\| key 3F00$' "$work/trace" && fail "Ctrl+F5 reached the program"

xdotool keydown b
wait_exit "$demo_pid"
xdotool keyup b
[ "$status" -eq 0 ] || fail "status $status after b, expected 0: $(cat "$work/first_err")"
tail -2 "$work/trace" | cut -d' ' -f2- | tr '\n' ',' | grep -qx 'mode 03,exit 0,' ||
    fail "trace does not end in mode 03, exit 0"

# Stop signals end the run with 128 + N, the trace on a whole line.
# A background job starts with SIGINT and SIGQUIT ignored, which the program keeps: env resets them.
for signal in TERM HUP INT QUIT; do
    rm -f "$work/trace"
    env --default-signal=INT,QUIT "$demo" --trace "$work/trace" &
    demo_pid=$!
    wait_for_trace ' show$'
    kill -s "$signal" "$demo_pid"
    wait_exit "$demo_pid"
    want=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$want" ] || fail "SIG$signal: status $status, expected $want"
    [ "$(tail -c 1 "$work/trace" | od -An -c | tr -d ' ')" = '\n' ] ||
        fail "SIG$signal: the trace ends mid-line"
done

# The window destroyed under the program: one line and status 4.
rm -f "$work/trace"
"$demo" --trace "$work/trace" 2>"$work/err" &
demo_pid=$!
wait_for_trace ' show$'
xdotool search --name '^demo - ' | while read -r w; do xdotool windowclose "$w" || true; done
wait_exit "$demo_pid"
[ "$status" -eq 4 ] || fail "window destroyed: status $status, expected 4"
[ "$(cat "$work/err")" = "demo: the display went away" ] ||
    fail "window destroyed: stderr was: $(cat "$work/err")"

# The X server going away: one line and status 4.
rm -f "$work/trace"
"$demo" --trace "$work/trace" 2>"$work/err" &
demo_pid=$!
wait_for_trace ' show$'
kill "$xvfb_pid"
wait_exit "$demo_pid"
[ "$status" -eq 4 ] || fail "display gone: status $status, expected 4"
[ "$(cat "$work/err")" = "demo: the display went away" ] ||
    fail "display gone: stderr was: $(cat "$work/err")"
echo "window smoke: ok"
