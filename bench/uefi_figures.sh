#!/usr/bin/env bash
# The UEFI application's figures in QEMU (TCG) with OVMF, booted from build/demo-usb.img as a
# USB stick: the time from power-on (QEMU's start) to the first frame on the firmware's screen;
# the pace, from the note of frames the front-end keeps (uefi/firmware_front.h), read from the
# PC's memory right after a frame at the start and the end of SECONDS, in machine time and in
# the host's time; and QEMU's host CPU meanwhile, while the demo idles (no key pressed).
#   uefi_figures.sh [BUILD_DIR [SECONDS]]   (default build, 30)
set -euo pipefail
bench_dir=$(dirname "$0")
build=$(realpath "${1:-$bench_dir/../build}") seconds=${2:-30}
source "$bench_dir/../tests/harness.sh"
source "$bench_dir/../tests/emulator_common.sh"
source "$bench_dir/../tests/uefi/ovmf.sh"
placed_diff=$build/tests/placed_diff
start_work "uefi figures"
make_expected_frames "$build/demo"

started=$(date +%s%N)
start_ovmf "$build/demo-usb.img" usb
wait_for_dump "$work/want/0.png" 120 || fail "OVMF never showed the first frame: $diff"
first_ms=$((($(date +%s%N) - started) / 1000000))
# QEMU runs under timeout; its process, found through /proc (no procps on a bare machine).
children=$(cat "/proc/$qemu_pid/task/$qemu_pid/children" 2>/dev/null || true) qemu=${children%% *}
[[ "$(cat "/proc/${qemu:-0}/comm" 2>/dev/null)" == qemu-system-x86* ]] || fail "no QEMU under $qemu_pid"

# The note's tag is in the PC's memory twice or more (the file as the firmware read it, the
# image it runs): the one whose frame count is not 0 is the running one.
monitor "pmemsave 0 0x10000000 \"$work/memory.bin\""
has_size() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -eq "$2" ]; }
wait_until -t 60 has_size "$work/memory.bin" 268435456 || fail "no memory dump"
# read_note ADDRESS: sets frames and last_us from the note at ADDRESS (after its 16-byte tag),
# the answer being the monitor's next line for that address.
answers=0
read_note() {
    local at line
    at=$(printf '%016x' $(($1 + 16)))
    answers=$((answers + 1))
    monitor "xp /2gx 0x$at"
    answered() { [ "$(grep -c "^$at:" "$work/monitor.log")" -ge "$answers" ]; }
    wait_until -e 0.002 answered || fail "no answer to xp"
    line=$(grep "^$at:" "$work/monitor.log" | sed -n "${answers}p")
    read -r _ frames last_us <<<"${line//$'\r'/}"
    frames=$((frames)) last_us=$((last_us))
}
note=""
for at in $(grep -obUa "demo pace note" "$work/memory.bin" | cut -d: -f1); do
    read_note "$at"
    [ "$frames" -gt 0 ] && note=$at
done
[ -n "${KEEP_WORK:-}" ] || rm -f "$work/memory.bin"
[ -n "$note" ] || fail "no running pace note in the PC's memory"

# after_frame: waits until the count moves on, for at most 10 s (a pass is 71 ms); sets host_ns
# to the host's time then.
after_frame() {
    read_note "$note"
    local before=$frames
    moved_on() { read_note "$note" && [ "$frames" -ne "$before" ]; }
    wait_until -t 10 -e 0.002 moved_on || fail "no frame for 10 s"
    host_ns=$(date +%s%N)
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
after_frame
f0=$frames m0=$last_us h0=$host_ns c0=$(cpu_ticks "$qemu")
sleep "$seconds"
after_frame
f1=$frames m1=$last_us h1=$host_ns c1=$(cpu_ticks "$qemu")

# The size and its budget, as the build's size check said them (uefi/check_size.cmake).
cat "$build/uefi/BOOTX64.EFI.size.txt" || fail "no size check in $build/uefi"
awk -v first="$first_ms" -v f="$((f1 - f0))" -v m="$((m1 - m0))" -v h="$((h1 - h0))" \
    -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" 'BEGIN {
    want = 71340.6
    printf "power-on to the first frame: %.1f s\n", first / 1000
    printf "passes: %d in %.1f s\n", f, h / 1e9
    printf "a pass, machine time: %.1f us (%+.3f %%)\n", m / f, (m / f / want - 1) * 100
    printf "a pass, host time:    %.1f us (%+.3f %%)\n", h / 1e3 / f, (h / 1e3 / f / want - 1) * 100
    printf "QEMU host CPU while the demo idles: %.1f %% of a core\n", c / hz / (h / 1e9) * 100
}'
