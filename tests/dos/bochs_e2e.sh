#!/usr/bin/env bash
# The bootable disk build/dos/demo.img on a third PC: Bochs with its own BIOS (rombios) and the
# LGPL VGA BIOS, booted from a copy of exactly that image, in its X window on an Xvfb of the
# test's own. The same keys must give the same frames as the desktop build, in 6-bit colour
# values; "b" must leave the 720 x 400 text screen with only "The program ended with return code
# 0." on it, as the virtual PC draws that screen, 9-dot cells and all.
#   bochs_e2e.sh DOS_BUILD_DIR build/demo frame_diff text_screen
set -euo pipefail
dos=$(realpath "$1") demo=$(realpath "$2") frame_diff=$(realpath "$3") text_screen=$(realpath "$4")
source "$(dirname "$0")/../harness.sh"
source "$(dirname "$0")/../emulator_common.sh"
start_work "bochs e2e"

make_expected_frames "$demo"
"$text_screen" "$work/want/ended.png" "The program ended with return code 0." ||
    fail "text_screen failed"
# Bochs may write to its floppy: it gets a copy, byte for byte the built image.
cp "$dos/demo.img" "$work/demo.img"

# 10 M instructions a second of machine time, never ahead of real time (slowdown): a key held
# for a moment on a busy host is held no longer in the machine, so it never repeats. The X
# window's own key repeat is off too.
cat >"$work/bochsrc" <<CONF
megs: 16
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
floppya: 1_44="$work/demo.img", status=inserted
boot: floppy
cpu: ips=10000000
clock: sync=slowdown
display_library: x, options="nokeyrepeat"
mouse: enabled=0
log: $work/bochs.log
panic: action=fatal
CONF
# Debian's Bochs has its debugger built in, which stops before the first instruction: its one
# command, c, runs the machine.
echo c >"$work/debugger.rc"

start_xvfb 1024x768x24 -ardelay 60000
export DISPLAY=$xvfb_display
(cd "$work" && exec bochs -q -f bochsrc -rc debugger.rc </dev/null >bochs.out 2>&1) &
bochs_pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --class bochs | head -1) ||
    fail "no Bochs window: $(tail -n 3 "$work/bochs.out")"

# The window is Bochs's bar of buttons (32 rows), the display, then its status line (18 rows).
# A dump is the display alone, as a binary PPM; it may be taken while Bochs draws, so a frame
# that differs is dumped again.
dumps=0 dump=""
dump_display() {
    local size
    kill -0 "$bochs_pid" 2>/dev/null || fail "Bochs ended: $(tail -n 3 "$work/bochs.out")"
    size=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ { print $2 }')
    dump="$work/dump$((dumps++)).ppm"
    import -window "$wid" -crop "${size%x*}x$((${size#*x} - 50))+0+32" +repage \
        -depth 8 "ppm:$dump.tmp" 2>/dev/null && mv "$dump.tmp" "$dump"
}
# Waits until the display shows the expected picture (frame_diff's further arguments after it).
wait_for_picture() {
    local want=$1 deadline=$((SECONDS + 60)) diff=""
    shift
    while [ $SECONDS -lt $deadline ]; do
        dump_display || continue
        diff=$("$frame_diff" "$dump" "$want" "$@" 2>&1) && return 0
        sleep 0.05
    done
    fail "Bochs never showed $(basename "$want"): $diff"
}
# A key to the window: it takes the focus first (Bochs's window loses it when the display
# changes size, and without a window manager nothing gives it back).
type_key() {
    xdotool windowfocus --sync "$wid" 2>/dev/null || fail "the Bochs window took no focus"
    xdotool key "$1"
}
xkey() { [ "$1" = D ] && echo shift+d || echo "$1"; }

wait_for_picture "$work/want/0.png"
for i in "${!keys[@]}"; do
    type_key "$(xkey "${keys[$i]}")"
    wait_for_picture "$work/want/$((i + 1)).png"
done
echo "bochs e2e: $((${#keys[@]} + 1)) frames match the desktop build"

# After b, mode 03h has cleared the screen: the end message alone, at its top; the cursor's
# cell, below it, blinks and is left out.
type_key b
wait_for_picture "$work/want/ended.png" -x 0 16 9 16
echo "bochs e2e: b leaves the 720 x 400 text screen with the end message alone, as the desktop draws it"
