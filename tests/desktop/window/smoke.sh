#!/usr/bin/env bash
# The window front-end for real, under Xvfb: the window opens at 3x in 4:3, shows the start
# frame, takes typed keys, saves a Ctrl+F5 capture that equals the frame, and "b" ends the
# program with status 0. Also: with no display, one line on stderr and status 2; stop signals
# give 128 + N on a whole trace line; a destroyed window or a lost X server one line and 4.
set -euo pipefail
demo=$(realpath "$1") frame_diff=$(realpath "$2")
source "$(dirname "$0")/../../harness.sh"
start_work "window smoke"
# Waits up to 20 s for PID to end; its status in $status.
wait_exit() {
    wait_until -t 20 -e 0.05 not_running "$1" || fail "the program did not end"
    wait "$1" && status=0 || status=$?
}

# No display at all: with the X11 driver asked for, and with no driver named (where SDL would
# fall back to one that shows nothing). Either way nothing runs and an existing trace is kept.
for driver in x11 ""; do
    echo keep >"$work/kept"
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY ${driver:+SDL_VIDEODRIVER=$driver} \
        $([ -z "$driver" ] && echo -u SDL_VIDEODRIVER) "$demo" --trace "$work/kept" 2>"$work/err"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "no display ($driver): status $status, expected 2"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "no display: expected one line, got: $(cat "$work/err")"
    grep -q -- '--headless --script' "$work/err" || fail "no display: the headless way is not named"
    [ "$(cat "$work/kept")" = keep ] || fail "no display: the trace file was emptied"
done

start_xvfb 1280x1024x24 -noreset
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

# A window narrower than the picture (a window manager would keep the minimum size; Xvfb has
# none) shows it whole, scaled down and letterboxed: 200 x 150 in the middle of 200 x 1000.
xdotool windowsize --sync "$wid" 200 1000
expect_pixel 100 410 "srgb(0,0,0)" "narrow window: the picture is not letterboxed"
expect_pixel 100 430 "srgb(0,0,170)" "narrow window: the picture's top is cut off"
expect_pixel 100 570 "srgb(0,0,170)" "narrow window: the picture's bottom is cut off"
expect_pixel 100 580 "srgb(0,0,0)" "narrow window: the picture is stretched"
xdotool windowsize --sync "$wid" 960 720

# Ctrl+F5 saves the frame shown as demo_000.png in the capture folder, never reaching the
# program: it equals the desktop build's shot for the same key.
xdotool key ctrl+F5
for _ in $(seq 100); do [ -s "$work/captures/demo_000.png" ] && break; sleep 0.05; done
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
