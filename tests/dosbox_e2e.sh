#!/usr/bin/env bash
# The DOS programs in DOSBox against the desktop builds. TEXTKIT.COM must write exactly its bytes
# to a file, return 0 and leave its "*" at the cursor. DEMO.COM run with too little memory
# (through SQUEEZE.COM) must say so and end with return code 1; then the same keys must give the
# same frames as the desktop build, pixel for pixel in palette indices, and "b" must leave 80 x 25
# text mode and return code 0.
#   dosbox_e2e.sh DOS_BUILD_DIR build/demo build/textkit frame_diff
set -euo pipefail
dos=$(realpath "$1") demo=$(realpath "$2") textkit=$(realpath "$3") frame_diff=$(realpath "$4")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
fail() { echo "dosbox e2e: $*" >&2; exit 1; }

# The keys, one at a time, and the key as xdotool names it. "D" must change nothing.
keys=(d x c a w D c d)
xkey() { [ "$1" = D ] && echo shift+d || echo "$1"; }

# Expected frames from the desktop build: each key 200 ms apart, each frame shot 150 ms after
# its key, when the pass that acts on the key has shown it.
mkdir "$work/want" "$work/c" "$work/capture"
{
    echo "50 shot want/0.png"
    for i in "${!keys[@]}"; do
        echo "$((200 * i + 100)) key ${keys[$i]}"
        echo "$((200 * i + 250)) shot want/$((i + 1)).png"
    done
} >"$work/script.txt"
(cd "$work" && "$demo" --headless --script script.txt) && status=0 || status=$?
[ "$status" -eq 124 ] || fail "headless run ended with $status"
# The text kit's screen, at a time the cursor is in the off half of its blink.
echo "150 shot want/text.png" >"$work/text.txt"
(cd "$work" && "$textkit" --headless --script text.txt >/dev/null) || fail "textkit failed"

cp "$dos/DEMO.COM" "$dos/SQUEEZE.COM" "$dos/TEXTKIT.COM" "$work/c/"
cat >"$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
captures=$work/capture
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cycles=fixed 10000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
@echo off
mount c $work/c > NUL
c:
TEXTKIT.COM > OUT.TXT
if errorlevel 1 goto text_failed
echo 0 > TEXTRC.TXT
:text_failed
cls
TEXTKIT.COM
pause > NUL
SQUEEZE.COM > SHORT.TXT
if errorlevel 2 goto short_other
if errorlevel 1 goto short_one
echo 0 > SHORTRC.TXT
goto run
:short_other
echo other > SHORTRC.TXT
goto run
:short_one
echo 1 > SHORTRC.TXT
:run
DEMO.COM
if errorlevel 1 goto failed
echo 0 > RC.TXT
goto done
:failed
echo failed > RC.TXT
:done
pause
exit
CONF

exec 3> >(cat >"$work/display")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
# Without this SDL may fall back to drawing in the terminal and still exit 0.
export SDL_VIDEODRIVER=x11

(cd "$work" && exec dosbox -conf dosbox.conf >dosbox.log 2>&1) &
dosbox_pid=$!
wid=$(timeout 30 xdotool search --sync --class dosbox | head -1) || fail "no DOSBox window"
xdotool windowfocus --sync "$wid"

# Takes a DOSBox capture (Ctrl+F5, the raw frame as an indexed PNG) until one shows the
# expected frame; keys within one pass would merge, so each key waits for its frame.
captured=0
wait_for_frame() {
    local want=$1 deadline=$((SECONDS + 20)) shot diff=""
    shift
    while [ $SECONDS -lt $deadline ]; do
        xdotool key ctrl+F5
        for _ in $(seq 50); do
            [ "$(ls "$work/capture" | wc -l)" -gt "$captured" ] && break
            sleep 0.1
        done
        shot=$(ls -t "$work/capture"/*.png 2>/dev/null | head -1 || true)
        captured=$(ls "$work/capture" | wc -l)
        [ -n "$shot" ] || continue
        sleep 0.2  # let DOSBox finish writing it
        diff=$("$frame_diff" "$shot" "$want" "$@" 2>&1) && return 0
        sleep 0.2
    done
    fail "DOSBox never showed $(basename "$want"): $diff"
}

# The text kit: its output redirected to a file, then shown on a cleared screen. The first
# line, "text kit", is left out of the comparison: the system's font draws its "x" differently
# from DOSBox's.
for _ in $(seq 100); do [ -f "$work/c/TEXTRC.TXT" ] && break; sleep 0.1; done
[ -f "$work/c/TEXTRC.TXT" ] || fail "TEXTKIT.COM did not return 0"
[ "$(od -An -tx1 "$work/c/OUT.TXT" | tr -d ' \n')" = 0d0a74657874206b69740d0a6c696e650d0a ] ||
    fail "TEXTKIT.COM wrote: $(od -An -c "$work/c/OUT.TXT")"
wait_for_frame "$work/want/text.png" 0 32 640 368
echo "dosbox e2e: TEXTKIT.COM writes its bytes, returns 0 and leaves its * at the cursor"
xdotool key space

wait_for_frame "$work/want/0.png"
# The first frame is up, so the run with too little memory is over.
[ "$(tr -d '\r\n ' <"$work/c/SHORTRC.TXT")" = 1 ] ||
    fail "with too little memory the return code was $(cat "$work/c/SHORTRC.TXT"), not 1"
grep -q "Not enough memory" "$work/c/SHORT.TXT" ||
    fail "with too little memory it said: $(cat "$work/c/SHORT.TXT")"
echo "dosbox e2e: with too little memory it says so and returns 1"
for i in "${!keys[@]}"; do
    xdotool key "$(xkey "${keys[$i]}")"
    wait_for_frame "$work/want/$((i + 1)).png"
done
echo "dosbox e2e: $((${#keys[@]} + 1)) frames match the desktop build"

xdotool key b
for _ in $(seq 100); do [ -f "$work/c/RC.TXT" ] && break; sleep 0.1; done
[ -f "$work/c/RC.TXT" ] || fail "the program did not end after b"
[ "$(tr -d '\r\n ' <"$work/c/RC.TXT")" = 0 ] || fail "return code was not 0: $(cat "$work/c/RC.TXT")"
# DOSBox resizes its window for the new mode when it next draws a frame.
for _ in $(seq 100); do
    geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
    [ "$geometry" = 640x400 ] && break
    sleep 0.1
done
[ "$geometry" = 640x400 ] || fail "after b the window is $geometry, not 80 x 25 text mode (640x400)"
echo "dosbox e2e: b gives text mode and return code 0"

xdotool key space  # past the pause; DOSBox exits
wait "$dosbox_pid" || true
