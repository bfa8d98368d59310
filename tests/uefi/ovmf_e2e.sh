#!/usr/bin/env bash
# build/demo-usb.img on a UEFI PC: QEMU (TCG) with OVMF, booted from the image as a USB stick,
# starts EFI/BOOT/BOOTX64.EFI. The same keys must give the same frames as the desktop build,
# sampled through the 4:3 scale on the firmware's screen; "b" must leave the text screen with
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
start_ovmf "$disk" usb
wait_for_dump "$work/want/0.png" 120 || fail "OVMF never showed the first frame: $diff"
for i in "${!keys[@]}"; do
    monitor "sendkey $(qkey "${keys[$i]}")"
    wait_for_dump "$work/want/$((i + 1)).png" 20 ||
        fail "after ${keys[$i]} OVMF never showed frame $((i + 1)): $diff"
done
echo "ovmf e2e: $((${#keys[@]} + 1)) frames match the desktop build"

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
