#!/usr/bin/env bash
# The bootable disk build/dos/demo.img on a third PC: Bochs with its own BIOS (rombios) and the
# LGPL VGA BIOS (tests/dos/bochs_machine.sh), booted from exactly that image. The same keys must
# give the same frames as the desktop build, in 6-bit colour values; "b" must leave the
# 720 x 400 text screen with only "The program ended with return code 0." on it, as the virtual
# PC draws that screen, 9-dot cells and all.
#   bochs_e2e.sh DOS_BUILD_DIR build/demo frame_diff text_screen
set -euo pipefail
dos=$(realpath "$1") demo=$(realpath "$2") frame_diff=$(realpath "$3") text_screen=$(realpath "$4")
source "$(dirname "$0")/../harness.sh"
source "$(dirname "$0")/../emulator_common.sh"
source "$(dirname "$0")/bochs_machine.sh"
start_work "bochs e2e"

make_expected_frames "$demo"
"$text_screen" "$work/want/ended.png" "The program ended with return code 0." ||
    fail "text_screen failed"
start_bochs "$dos/demo.img"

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
