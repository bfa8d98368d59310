#!/usr/bin/env bash
# How long the BIOS wait that paces the demo (int 15h AH=86h, 65,535 us) lasts in DOSBox at
# cycles=fixed 10000 and in QEMU (SeaBIOS), booted from a floppy like build/dos/demo.img that
# holds WAITTIME.COM. WAITTIME.COM times 100 waits against the
# timer chip's 1,193,182 Hz clock. A pass of the demo is that wait, then the clear, the drawing
# and the copy, and the retrace after them: it keeps to 5 frames (71.34 ms) while those fit in
# what the wait leaves of the fifth frame.
#   bios_wait.sh [DOS_BUILD_DIR]     (default build/dos)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/harness.sh"
dos=$(realpath "${1:-$top/build/dos}")
start_work "bios wait"
frame_ms=14.2681 # 449 lines of 800 dots at 25.175 MHz

# "waits N clocks C ticks T" -> a line of the table.
report() {
    read -r _ waits _ clocks _ ticks <<<"$2"
    awk -v pc="$1" -v n="$waits" -v c="$clocks" -v t="$ticks" -v f="$frame_ms" 'BEGIN {
        ms = c / n / 1193.182
        printf "%-28s %10.2f %16.2f %14.1f\n", pc, ms, 5 * f - ms, t * 54.9254 / n
    }'
}

mkdir "$work/c"
cp "$dos/WAITTIME.COM" "$work/c/"
{
    dosbox_conf 10000 "$work/c"
    printf '%s\n' "WAITTIME.COM > WAIT.TXT" "exit"
} >"$work/dosbox.conf"
SDL_VIDEODRIVER=dummy timeout 90 dosbox -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1 || true
dosbox_figures=$(tr -d '\r' <"$work/c/WAIT.TXT" 2>/dev/null || true)

# QEMU: the boot sector writes the figures to the screen, read from display memory.
"$top/machine/boot/make_disk.sh" "$dos/BOOT.BIN" "$dos/WAITTIME.COM" "$work/wait.img"
mkfifo "$work/monitor"
timeout 90 qemu-system-i386 -display none -vga std,retrace=precise -no-reboot \
    -drive "file=$work/wait.img,if=floppy,format=raw" -boot a -monitor stdio \
    <"$work/monitor" >"$work/monitor.log" 2>&1 &
exec 5>"$work/monitor"
qemu_figures=""
for i in $(seq 600); do # up to 60 s
    echo "pmemsave 0xb8000 4000 \"$work/screen$i.bin\"" >&5
    sleep 0.1
    [ "$(stat -c %s "$work/screen$i.bin" 2>/dev/null || echo 0)" -eq 4000 ] || continue
    qemu_figures=$(od -An -v -tu1 -w160 "$work/screen$i.bin" |
        awk '{ s = ""; for (i = 1; i <= NF; i += 2) s = s sprintf("%c", $i); print s }' |
        grep -o 'waits [0-9]* clocks [0-9]* ticks [0-9]*' || true)
    [ -z "$qemu_figures" ] || break
done
echo "quit" >&5

printf '%-28s %10s %16s %14s\n' "BIOS wait of 65,535 us" "ms" "ms of 5 frames" "ms, by ticks"
[ -n "$dosbox_figures" ] && report "DOSBox 0.74, fixed 10000" "$dosbox_figures" ||
    echo "DOSBox: no figures"
[ -n "$qemu_figures" ] && report "QEMU $(qemu-system-i386 --version | grep -o '[0-9.]*' | head -1), SeaBIOS" "$qemu_figures" ||
    echo "QEMU: no figures"
