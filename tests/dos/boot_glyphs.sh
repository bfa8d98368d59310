#!/usr/bin/env bash
# The text screen as a VGA draws it, on QEMU or Bochs: glyphs.img (GLYPHS.COM on the bootable
# floppy) puts every code through the BIOS teletype, and the PC's picture of that screen, 720 x
# 400 in 9-dot cells, must equal the desktop build's shot: the ninth column repeats the eighth
# for the line-drawing codes C0h-DFh only. QEMU repeats it for B0h-BFh too, a quirk of its own:
# there those cells' ninth column is left out. Then, after "g", every code in the 8 x 8 font in
# mode 13h (on Bochs from 20h on: the LGPL VGA BIOS's teletype draws codes 01h-1Fh in mode 13h
# elsewhere on their row, so that row is left out there).
#   boot_glyphs.sh qemu|bochs DOS_BUILD_DIR build/glyphs frame_diff
set -euo pipefail
pc=$1 dos=$(realpath "$2") glyphs=$(realpath "$3") frame_diff=$(realpath "$4")
source "$(dirname "$0")/../harness.sh"
start_work "$pc glyphs"

# The desktop build's screens: the codes and the TAB line in text mode, "g", mode 13h.
mkdir -p "$work/want"
printf '%s\n' "100 shot want/text.png" "200 key g" "300 shot want/graphics.png" \
    "400 key q" >"$work/script.txt"
(cd "$work" && "$glyphs" --headless --script script.txt >"$work/out.txt") ||
    fail "build/glyphs failed"

# The text screen's 9 lines of codes and TABs are compared; the cursor, which blinks, is on the
# line below, which is left out with the rest of the screen.
left_out=(-x 0 144 720 256) graphics_left_out=()
case $pc in
    qemu)
        source "$(dirname "$0")/qemu_machine.sh"
        start_qemu "$dos/glyphs.img"
        # Codes B0h..BFh: row 5 of the codes, every other column from 32 (each code is followed
        # by a space).
        for code in $(seq 176 191); do
            left_out+=(-x $(((code % 32) * 2 * 9 + 8)) $((code / 32 * 16)) 1 16)
        done
        wait_for_picture() { wait_for_frame "$@"; }
        type_key() { monitor "sendkey $1"; }
        ;;
    bochs)
        source "$(dirname "$0")/bochs_machine.sh"
        start_bochs "$dos/glyphs.img"
        graphics_left_out=(-x 0 0 320 8)
        ;;
    *) fail "no such PC: $pc" ;;
esac

wait_for_picture "$work/want/text.png" "${left_out[@]}"
echo "$name: every code on the 720 x 400 text screen, 9-dot cells and all, and the TAB stops match"
type_key g
wait_for_picture "$work/want/graphics.png" "${graphics_left_out[@]}"
echo "$name: every code in the 8 x 8 font in mode 13h matches${graphics_left_out:+ (from 20h on)}"
