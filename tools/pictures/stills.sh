#!/usr/bin/env bash
# A still of each build after the same keys, side by side in one PNG, made with the tests' own
# tools: the window under Xvfb (a screenshot of it), DEMO.COM in DOSBox (its capture), the boot
# floppy in QEMU (a screendump) and the page in headless chromium. Each is taken once it shows
# the desktop build's headless frame for the keys (the window: its colours at the sprite).
#   stills.sh BUILD_DIR OUT.png
set -euo pipefail
build=$(realpath "$1") out=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/tests/harness.sh"
start_work "stills"
[ -z "${KEEP_STILLS:-}" ] || KEEP_WORK=1
frame_diff=$build/tests/frame_diff
keys=(c d d d d x x x x)

# The frame to expect, from the desktop build.
{
    echo "50 shot start.png"
    for i in "${!keys[@]}"; do echo "$((200 * i + 100)) key ${keys[$i]}"; done
    echo "$((200 * ${#keys[@]} + 100)) shot want.png"
} >"$work/script.txt"
(cd "$work" && "$build/demo" --headless --script script.txt) || [ $? -eq 124 ] ||
    fail "the expected frame was not made"

start_xvfb 1024x768x24 -ardelay 60000
export DISPLAY=$xvfb_display SDL_VIDEODRIVER=x11

# The window, at twice the size: 640 x 480.
"$build/demo" --scale 2 >"$work/window.log" 2>&1 &
window_pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$window_pid" | head -1) || fail "no window"
timeout 30 xdotool windowfocus --sync "$wid" || fail "the window took no focus"
xdotool key --delay 150 "${keys[@]}"
# The sprite's top row (white, index 15) at (14 + 3, 14) in the frame: in the window at twice
# its columns and 2.4 times its rows, on the background that c made blue.
window_shows_it() {
    import -window "$wid" "$work/window.png" 2>/dev/null || return 1
    [ "$(convert "$work/window.png" -format '%[hex:p{35,35}] %[hex:p{2,2}]' info:)" = "FFFFFF 0000AA" ]
}
wait_until window_shows_it || fail "the window never showed the frame"
stop_process "$window_pid"
echo "stills: the window"

# DEMO.COM in DOSBox: its capture.
mkdir "$work/c" "$work/capture"
cp "$build/dos/DEMO.COM" "$work/c/"
{
    dosbox_conf 10000 "$work/c" "$work/capture"
    printf '%s\n' "echo > STARTED.TXT" "DEMO.COM" "exit"
} >"$work/dosbox.conf"
source "$top/tests/dos/dosbox_capture.sh"
start_dosbox
wait_until test -f "$work/c/STARTED.TXT" || fail "DOSBox never ran its batch"
for k in "${keys[@]}"; do
    xdotool key "$k"
    sleep 0.15 # a pass apart, so that each key counts
done
wait_for_frame "$work/want.png"
cp "$shot" "$work/dosbox.png"
stop_process "$dosbox_pid"
echo "stills: DOSBox"

# The boot floppy in QEMU: a screendump through its monitor.
mkfifo "$work/monitor"
timeout 120 qemu-system-i386 -display none -vga std,retrace=precise -no-reboot \
    -drive "file=$build/dos/demo.img,if=floppy,format=raw,readonly=on" -boot a -monitor stdio \
    <"$work/monitor" >"$work/monitor.log" 2>&1 &
qemu_pid=$!
exec 5>"$work/monitor"
dumped=0
# qemu_shows FRAME.png: a new screendump equals the frame (a dump read before it is whole, status
# 2, is read again).
qemu_shows() {
    local dump="$work/dump$((dumped++)).ppm" status
    echo "screendump $dump" >&5
    wait_until -t 5 test -s "$dump" || return 1
    for _ in $(seq 50); do
        "$frame_diff" "$dump" "$1" >/dev/null 2>&1 && cp "$dump" "$work/qemu.ppm" && return 0 ||
            status=$?
        [ "$status" -eq 2 ] || return 1
        sleep 0.02
    done
    return 1
}
wait_until -t 60 qemu_shows "$work/start.png" || fail "QEMU never showed the demo's first frame"
for k in "${keys[@]}"; do
    echo "sendkey $k" >&5
    sleep 0.15
done
wait_until -t 30 qemu_shows "$work/want.png" || fail "QEMU never showed the frame"
echo quit >&5
exec 5>&-
stop_process "$qemu_pid"
echo "stills: QEMU"

# The page in headless chromium.
WEB_DIR=$build/web DEMO=$build/demo node "$top/tools/pictures/page_still.mjs" "$work/page.png" \
    "${keys[@]}" || fail "no still of the page"
echo "stills: the page"

# Side by side, 240 rows high: the frames at 320 x 240 (the 4:3 a monitor of the time showed),
# the page as it is; labelled.
for f in window.png dosbox.png qemu.ppm; do
    convert "$work/$f" -filter point -resize '320x240!' "$work/small-${f%.*}.png"
done
convert "$work/page.png" -resize x240 "$work/small-page.png"
montage -font DejaVu-Sans -pointsize 13 \
    -label "window (SDL2)" "$work/small-window.png" -label "DOSBox: DEMO.COM" "$work/small-dosbox.png" \
    -label "QEMU: the boot floppy" "$work/small-qemu.png" -label "page (chromium)" "$work/small-page.png" \
    -tile 4x1 -geometry +6+6 -background '#f4f4f4' -strip "$work/builds.png"
cp "$work/builds.png" "$out"
echo "stills: $out"
