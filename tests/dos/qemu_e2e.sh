#!/usr/bin/env bash
# The bootable disk build/dos/demo.img on a second PC: QEMU with SeaBIOS and its VGA BIOS,
# booted from exactly that image, whose boot sector plays DOS for the unmodified DEMO.COM. The
# same keys must give the same frames as the desktop build; "b" must leave text mode with only
# "The program ended with return code 0." on the screen, drawn as the desktop draws that text
# screen (720 x 400, 9-dot cells), and a key then restarts the PC; with
# PSP word 2 too low it must say "Not enough memory." and end with return code 1. Given the
# disk image for USB sticks (build/demo-usb.img), the same boot sector must boot it as a USB
# stick and as a hard disk, with the same first frames and end.
#   qemu_e2e.sh DOS_BUILD_DIR build/demo frame_diff text_screen [demo-usb.img]
set -euo pipefail
dos=$(realpath "$1") demo=$(realpath "$2") frame_diff=$(realpath "$3") text_screen=$(realpath "$4")
usb_disk=${5:+$(realpath "$5")}
source "$(dirname "$0")/../harness.sh"
source "$(dirname "$0")/../emulator_common.sh"
source "$(dirname "$0")/qemu_machine.sh"
start_work "qemu e2e"

# The 80 x 25 text screen as 25 lines of its characters, saved from display memory at B8000h
# to a new file, which is read once it is whole.
saves=0
has_size() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -eq "$2" ]; }
text_screen() {
    local file=$1
    monitor "pmemsave 0xb8000 4000 \"$file\""
    wait_until has_size "$file" 4000 || return 1
    od -An -v -tu1 -w160 "$file" |
        awk '{ s = ""; for (i = 1; i <= NF; i += 2) s = s sprintf("%c", $i); sub(/ +$/, "", s); print s }'
}
# Waits until the text screen holds these lines, one after the other (grep -x -F each).
screen=""
screen_shows() {
    saves=$((saves + 1))
    screen=$(text_screen "$work/screen$saves.bin") || return 1
    local lines
    lines=$(printf '%s\n' "$@")
    grep -q -x -F -- "$1" <<<"$screen" || return 1
    [ "$(grep -A $(($# - 1)) -x -F -- "$1" <<<"$screen" | head -n $#)" = "$lines" ]
}
ended() { ! kill -0 "$qemu_pid" 2>/dev/null; }

# Too little memory: word 2 of the PSP 32 KiB above the program's segment.
cp "$dos/demo.img" "$work/short.img"
printf '\x00\x18' | dd of="$work/short.img" bs=1 seek=$((0x1B6)) conv=notrunc status=none
start_qemu "$work/short.img"
wait_until screen_shows "Not enough memory." "The program ended with return code 1." ||
    fail "with too little memory the screen shows:"$'\n'"$screen"
monitor "sendkey spc"
wait_until ended || fail "a key after the end did not restart the PC"
wait "$qemu_pid" || fail "QEMU ended with $? after the restart"
echo "qemu e2e: with too little memory it says so and returns 1; a key restarts the PC"

# The keys as QEMU's sendkey names them; the expected frames from the desktop build.
qkey() { [ "$1" = D ] && echo shift-d || echo "$1"; }
make_expected_frames "$demo"
start_qemu "$dos/demo.img"

wait_for_frame "$work/want/0.png"
for i in "${!keys[@]}"; do
    monitor "sendkey $(qkey "${keys[$i]}")"
    wait_for_frame "$work/want/$((i + 1)).png"
done
echo "qemu e2e: $((${#keys[@]} + 1)) frames match the desktop build"

# After b, mode 03h has cleared the screen: the end message alone, at its top.
monitor "sendkey b"
wait_until screen_shows "The program ended with return code 0." ||
    fail "after b the screen shows:"$'\n'"$screen"
[ "$(grep -c . <<<"$screen")" -eq 1 ] && [ "$(head -1 <<<"$screen")" != "" ] ||
    fail "after b the program wrote more than the end message:"$'\n'"$screen"
# The picture of that screen is the desktop's, 720 x 400 in 9-dot cells; the cursor's cell,
# below the message, blinks and is left out.
"$text_screen" "$work/want/ended.png" "The program ended with return code 0." ||
    fail "text_screen failed"
wait_for_frame "$work/want/ended.png" -x 0 16 9 16
monitor "sendkey spc"
wait_until ended || fail "a key after the end did not restart the PC"
wait "$qemu_pid" || fail "QEMU ended with $? after the restart"
echo "qemu e2e: b ends with return code 0 and nothing else on the screen; a key restarts the PC"

# The USB disk image: its boot sector is the floppy's, with a partition table after its code.
if [ -z "$usb_disk" ]; then
    left_out "demo-usb.img (no UEFI build)"
    exit 0
fi
for kind in usb ide; do
    start_qemu "$usb_disk" "$kind"
    wait_for_frame "$work/want/0.png"
    monitor "sendkey $(qkey "${keys[0]}")"
    wait_for_frame "$work/want/1.png"
    monitor "sendkey b"
    wait_until screen_shows "The program ended with return code 0." ||
        fail "$kind: after b the screen shows:"$'\n'"$screen"
    monitor "sendkey spc"
    wait_until ended || fail "$kind: a key after the end did not restart the PC"
    wait "$qemu_pid" || fail "$kind: QEMU ended with $? after the restart"
    echo "qemu e2e: demo-usb.img as a $kind disk: the frames, the end and the restart"
done
