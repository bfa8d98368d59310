#!/usr/bin/env bash
# build/demo-usb.img on a UEFI PC: QEMU (TCG) with OVMF, booted from the image as a USB stick,
# starts EFI/BOOT/BOOTX64.EFI. The same keys must give the same frames as the desktop build,
# sampled through the 4:3 scale on the firmware's screen (the keys through a USB keyboard);
# "d" held 4 s must repeat as on a PC and stop; "b" must leave the text screen with
# the return code and "Press a key to return to the firmware.", and a key must then return to
# the firmware, whose boot manager goes on. As a SATA or virtio disk the image starts it too.
#   ovmf_e2e.sh demo-usb.img build/demo placed_diff end_screen_png
set -euo pipefail
disk=$(realpath "$1") demo=$(realpath "$2") placed_diff=$(realpath "$3") end_png=$(realpath "$4")
source "$(dirname "$0")/../harness.sh"
source "$(dirname "$0")/../emulator_common.sh"
source "$(dirname "$0")/ovmf.sh"
start_work "ovmf e2e"

make_expected_frames "$demo"
"$end_png" "$work/want/end-on.png" "$work/want/end-off.png"
# After the keys, "d" held 4 s: the press and the repeats from 500 ms, 10.9 a second, give about
# 39 steps right on an idle machine. A busy host that slows the emulated PC's passes makes fewer
# (a pass takes only the newest key), never more; the hold is long enough that even a pass of
# over a second gives a repeat. So the count proves only that the key repeated and stopped: the
# press alone is one step, every further one is a repeat, and a key that never stopped would
# pass the last frame made here. (The repeat's timing is table-tested in
# tests/uefi/stroke_keys_test.cpp.) The desktop build's frames for 1 to $most more "d" presses.
most=80
{
    for i in "${!keys[@]}"; do echo "$((200 * i + 100)) key ${keys[$i]}"; done
    for n in $(seq "$most"); do
        echo "$((200 * (${#keys[@]} + n) + 100)) key d"
        echo "$((200 * (${#keys[@]} + n) + 250)) shot want/held$n.png"
    done
} >"$work/held.txt"
(cd "$work" && "$demo" --headless --script held.txt) && status=0 || status=$?
[ "$status" -eq 124 ] || fail "headless run for the held key ended with $status"
# The keys come through a USB keyboard, whose OVMF driver repeats a held key.
start_ovmf "$disk" usb -device usb-kbd
wait_for_dump "$work/want/0.png" 120 || fail "OVMF never showed the first frame: $diff"
for i in "${!keys[@]}"; do
    monitor "sendkey $(qkey "${keys[$i]}")"
    wait_for_dump "$work/want/$((i + 1)).png" 20 ||
        fail "after ${keys[$i]} OVMF never showed frame $((i + 1)): $diff"
done
echo "ovmf e2e: $((${#keys[@]} + 1)) frames match the desktop build"

monitor "sendkey d 4000"
# Two dumps in a row showing the same count: the repeats have stopped with the firmware's.
previous=""
held_still() {
    dump_which "$work/want/held" 1 "$most" || return 1
    [ -n "$shown" ] && [ "$shown" = "$previous" ] && steps=$shown && return 0
    previous=$shown
    return 1
}
wait_until -t 90 -e 0.3 held_still ||
    fail "d held 4 s did not come to rest within 1 to $most steps (last seen: ${shown:-none})"
[ "$steps" -ge 2 ] || fail "d held 4 s moved the sprite $steps step: the key did not repeat"
echo "ovmf e2e: d held 4 s moves the sprite $steps steps, as a PC keyboard's repeat does"

monitor "sendkey b"
wait_for_dump "$work/want/end-on.png" 20 "$work/want/end-off.png" ||
    fail "after b the screen is not the text screen with the end message: $diff"
echo "ovmf e2e: b leaves the text screen, the return code and the way back"

started=$(grep -c "BdsDxe: starting" "$work/serial.log" || true)
monitor "sendkey spc"
returned() { [ "$(grep -c "BdsDxe: starting" "$work/serial.log" || true)" -gt "$started" ] ||
    grep -q "Boot Manager\|Shell>" "$work/serial.log"; }
wait_until -t 30 returned || fail "a key after the end did not return to the firmware"
echo "ovmf e2e: a key returns to the firmware"
monitor quit
wait "$qemu_pid" || true

# The same image as a SATA/IDE disk and as a virtio disk: the application starts from either.
for kind in ide virtio; do
    start_ovmf "$disk" "$kind"
    wait_for_dump "$work/want/0.png" 120 || fail "$kind: OVMF never showed the first frame: $diff"
    monitor quit
    wait "$qemu_pid" || true
    echo "ovmf e2e: demo-usb.img as a $kind disk starts the application"
done
