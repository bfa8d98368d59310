#!/usr/bin/env bash
# The DOS programs in DOSBox against the desktop builds.
# - TEXTKIT.COM writes exactly its bytes to a file, returns 0 and leaves its "*" at the cursor.
# - DEMO.COM with too little memory (PROBE.COM s) says so and returns 1.
# - DEMO.COM in memory filled with A5h (PROBE.COM), so its .bss must really be zeroed: the same
#   keys give the same frames as the desktop build, pixel for pixel in palette indices, and "b"
#   leaves 80 x 25 text mode and return code 0.
#   dosbox_e2e.sh DOS_BUILD_DIR build/demo build/textkit frame_diff
set -euo pipefail
dos=$(realpath "$1") demo=$(realpath "$2") textkit=$(realpath "$3") frame_diff=$(realpath "$4")
source "$(dirname "$0")/../harness.sh"
source "$(dirname "$0")/../emulator_common.sh"
start_work "dosbox e2e"

# The keys as xdotool names them.
xkey() { [ "$1" = D ] && echo shift+d || echo "$1"; }
mkdir "$work/c" "$work/capture"
make_expected_frames "$demo"
# The text kit's screen, at a time the cursor is in the off half of its blink.
echo "150 shot want/text.png" >"$work/text.txt"
(cd "$work" && "$textkit" --headless --script text.txt >/dev/null) || fail "textkit failed"

cp "$dos/DEMO.COM" "$dos/PROBE.COM" "$dos/TEXTKIT.COM" "$work/c/"
# Each step leaves a file named for its return code. Between steps the batch waits for the
# test's "n" (next) alone: a key the test typed before, or one a busy host repeated, is refused
# there, so the batch never runs ahead of the test.
{
    dosbox_conf 10000 "$work/c" "$work/capture"
    cat <<CONF
TEXTKIT.COM > OUT.TXT
if not errorlevel 1 echo > TEXT0.TXT
cls
TEXTKIT.COM
choice /c:n /n > NUL
PROBE.COM s > SHORT.TXT
if errorlevel 2 goto short_done
if errorlevel 1 echo > SHORT1.TXT
:short_done
PROBE.COM
if not errorlevel 1 echo > DEMO0.TXT
choice /c:n /n > NUL
exit
CONF
} >"$work/dosbox.conf"

# No autorepeat: a key whose release a busy host delays must not repeat.
start_xvfb 1024x768x24 -ardelay 60000
export DISPLAY=$xvfb_display
# Without this SDL may fall back to drawing in the terminal and still exit 0.
export SDL_VIDEODRIVER=x11

source "$(dirname "$0")/dosbox_capture.sh"
start_dosbox

# The text kit: its output redirected to a file, then shown on a cleared screen, the whole of
# it compared: the fonts are the VGA BIOS's, as DOSBox's are (DOSBox's cells are 8 dots wide,
# the shot's 9: frame_diff leaves out the ninth column).
wait_until test -f "$work/c/TEXT0.TXT" || fail "TEXTKIT.COM did not return 0"
[ "$(od -An -tx1 "$work/c/OUT.TXT" | tr -d ' \n')" = 0d0a74657874206b69740d0a6c696e650d0a ] ||
    fail "TEXTKIT.COM wrote: $(od -An -c "$work/c/OUT.TXT")"
wait_for_frame "$work/want/text.png"
echo "dosbox e2e: TEXTKIT.COM writes its bytes, returns 0 and leaves its * at the cursor"
# On to the run with too little memory, which leaves its file; a busy DOSBox may miss the key.
for _ in $(seq 10); do
    xdotool key n
    wait_until -t 2 test -f "$work/c/SHORT.TXT" && break
done
[ -f "$work/c/SHORT.TXT" ] || fail "the run with too little memory never began"

# The first frame is compared as soon as it is up; DEMO.COM runs in A5h-filled memory, so a
# .bss left as DOS gave it shows a background of colour A5h here.
wait_for_frame "$work/want/0.png"
[ -f "$work/c/SHORT1.TXT" ] || fail "with too little memory the return code was not 1"
grep -q "Not enough memory" "$work/c/SHORT.TXT" ||
    fail "with too little memory it said: $(cat "$work/c/SHORT.TXT")"
echo "dosbox e2e: with too little memory it says so and returns 1"
for i in "${!keys[@]}"; do
    xdotool key "$(xkey "${keys[$i]}")"
    wait_for_frame "$work/want/$((i + 1)).png"
done
echo "dosbox e2e: $((${#keys[@]} + 1)) frames match the desktop build, from a .bss it zeroed"

xdotool key b
wait_until test -f "$work/c/DEMO0.TXT" || fail "the program did not end with return code 0 after b"
# A capture in text mode is the 640 x 400 screen, not a 320 x 200 frame; DOSBox switches its
# picture at the next frame it draws.
text_mode_captured() {
    capture
    size=$(identify -format %wx%h "$shot" 2>/dev/null || true)
    [ "$size" = 640x400 ]
}
wait_until text_mode_captured || fail "after b the display is $size, not 80 x 25 text mode (640x400)"
echo "dosbox e2e: b gives text mode and return code 0"

xdotool key n # DOSBox exits
wait_until -t 30 not_running "$dosbox_pid" || fail "DOSBox did not exit"
