#!/usr/bin/env bash
# The unmodified DEMO.COM on a second PC: QEMU with SeaBIOS and its VGA BIOS, booted from a disk
# whose boot sector (BOOT.BIN) plays DOS. The same keys must give the same frames as the desktop
# build; "b" must end with return code 0 and write nothing; with PSP word 2 too low it must say
# "Not enough memory." and return 1.
#   qemu_e2e.sh DOS_BUILD_DIR build/demo frame_diff
set -euo pipefail
dos=$(realpath "$1") demo=$(realpath "$2") frame_diff=$(realpath "$3")
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/emulator_common.sh"
start_work "qemu e2e"

# A 1.44 MB floppy: the boot sector, then the program from sector 2 on.
make_disk() {
    cat "$dos/BOOT.BIN" "$dos/DEMO.COM" >"$1"
    truncate -s 1474560 "$1"
}
# QEMU's exit status is (return code << 1) | 1; 1 alone is also its own error status, so the
# debug console's "exit N" line is checked too. retrace=precise gives the VGA real frame timing;
# without it the status bit flips on every read. The command is set in the array qemu, so that
# a run in the background is QEMU's own process, which the clean-up stops.
qemu_command() {  # DISK CONSOLE
    qemu=(timeout 120 qemu-system-i386 -display none -vga std,retrace=precise -no-reboot
        -drive "file=$1,if=floppy,format=raw" -boot a
        -debugcon "file:$2" -device isa-debug-exit,iobase=0xf4,iosize=0x04)
}

# Too little memory: word 2 of the PSP 32 KiB above the program's segment.
make_disk "$work/short.img"
printf '\x00\x18' | dd of="$work/short.img" bs=1 seek=508 conv=notrunc status=none
qemu_command "$work/short.img" "$work/short.txt"
"${qemu[@]}" && status=0 || status=$?
[ "$status" -eq 3 ] || fail "with too little memory QEMU ended with $status, not 3 (return code 1)"
[ "$(cat "$work/short.txt")" = "$(printf 'Not enough memory.\r\nexit 1')" ] ||
    fail "with too little memory it wrote: $(od -An -c "$work/short.txt")"
echo "qemu e2e: with too little memory it says so and returns 1"

# The keys as QEMU's sendkey names them; the expected frames from the desktop build.
qkey() { [ "$1" = D ] && echo shift-d || echo "$1"; }
make_expected_frames "$demo"

make_disk "$work/demo.img"
mkfifo "$work/monitor"
qemu_command "$work/demo.img" "$work/console.txt"
"${qemu[@]}" -monitor stdio <"$work/monitor" >"$work/monitor.log" 2>&1 &
qemu_pid=$!
exec 5>"$work/monitor"
monitor() { echo "$*" >&5; }

# Dumps the screen until it shows the expected frame; a dump may be read before QEMU has
# finished writing it, and the frame may not be up yet, so both are tried again.
dumps=0
wait_for_frame() {
    local want=$1 deadline=$((SECONDS + 20)) dump diff="" status
    while [ $SECONDS -lt $deadline ]; do
        dump="$work/dump$((dumps++)).ppm"
        monitor "screendump $dump"
        wait_until test -s "$dump" || continue
        for _ in $(seq 50); do
            diff=$("$frame_diff" "$dump" "$want" 2>&1) && return 0 || status=$?
            [ "$status" -eq 2 ] || break
            sleep 0.02
        done
    done
    fail "QEMU never showed $(basename "$want"): $diff"
}

wait_for_frame "$work/want/0.png"
for i in "${!keys[@]}"; do
    monitor "sendkey $(qkey "${keys[$i]}")"
    wait_for_frame "$work/want/$((i + 1)).png"
done
echo "qemu e2e: $((${#keys[@]} + 1)) frames match the desktop build"

monitor "sendkey b"
wait "$qemu_pid" && status=0 || status=$?
[ "$status" -eq 1 ] || fail "after b QEMU ended with $status, not 1 (return code 0)"
[ "$(cat "$work/console.txt")" = "exit 0" ] ||
    fail "after b the program wrote: $(od -An -c "$work/console.txt")"
echo "qemu e2e: b ends with return code 0 and nothing on standard output"
