#!/usr/bin/env bash
# The demo's pace on every PC this machine starts: frames a pass and the time of the 64,000-byte
# copy, as PACE.COM (tests/dos/pace.cpp) measures them with the demo's own routines over 128
# passes: in DOSBox 0.74 at several fixed speeds, in QEMU with each of its VGA cards (as
# `tools/run-demo --boot` starts it, -vga TYPE,retrace=precise; under KVM too when /dev/kvm can
# be opened) and in Bochs at several speeds, the last two booted from pace.img. A pass is the BIOS
# wait of 65,535 us, then the clear, the drawing, the wait for a retrace and the copy: 5 frames
# (71.34 ms) while what follows the wait fits in what it leaves of the fifth frame.
#   pc_pace.sh [DOS_BUILD_DIR]     (default build/dos)
# DOSBox and QEMU keep machine time to the host's clock, so each run needs a core of its own:
# at most half the machine's cores run at once, and a busy machine shows more frames a pass.
# Bochs counts machine time in instructions (ips), so its figures do not depend on the host.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/harness.sh"
source "$top/tests/dos/bochs_machine.sh"
dos=$(realpath "${1:-$top/build/dos}")
start_work "pc pace"
frame_ms=14.2681 # 449 lines of 800 dots at 25.175 MHz
core_free() { [ "$(jobs -pr | wc -l)" -lt "$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))" ]; }
# The figures' line in a saved copy of the text screen (B8000h, 4,000 bytes), if it is there.
figures_in() {
    od -An -v -tu1 -w160 "$1" 2>/dev/null |
        awk '{ s = ""; for (i = 1; i <= NF; i += 2) s = s sprintf("%c", $i); print s }' |
        grep -o 'passes [0-9]* ticks [0-9]* copy [0-9]*' || true
}

# run_dosbox CYCLES: PACE.COM > PACE.TXT.
run_dosbox() {
    local at="$work/dosbox-$1"
    mkdir -p "$at"
    cp "$dos/PACE.COM" "$at/"
    {
        dosbox_conf "$1" "$at"
        printf 'PACE.COM > PACE.TXT\nexit\n'
    } >"$at.conf"
    SDL_VIDEODRIVER=dummy timeout 90 dosbox -conf "$at.conf" >"$at.log" 2>&1 || true
    tr -d '\r' <"$at/PACE.TXT" >"$at.figures" 2>/dev/null || true
}

# run_qemu NAME QEMU_OPTION...: pace.img booted; the figures read from display memory. Under
# KVM, SeaBIOS now and then fails to read the floppy ("Boot failed: could not read the boot
# disk"): a run without figures is made again, up to three times, and said.
run_qemu() {
    local name=$1 try
    shift
    for try in 1 2 3; do
        qemu_figures "$work/$name" "$@" && return 0
        echo "$name: no figures$(grep -a -q "Boot failed" "$work/$name.screen" 2>/dev/null &&
            echo ": the BIOS did not boot the floppy")" >&2
    done
}
qemu_figures() {
    local at=$1 i
    shift
    rm -f "$at.monitor" "$at.screen" "$at.figures"
    mkfifo "$at.monitor"
    (
        timeout 120 qemu-system-i386 -display none -no-reboot "$@" \
            -drive "file=$dos/pace.img,if=floppy,format=raw,snapshot=on" -boot a -monitor stdio \
            <"$at.monitor" >"$at.log" 2>&1
        echo "QEMU ended with status $?" >>"$at.log"
    ) &
    exec {fd}>"$at.monitor"
    trap '' PIPE # a QEMU that ended fails the write instead
    for i in $(seq 300); do # up to 90 s
        sleep 0.3
        echo "pmemsave 0xb8000 4000 \"$at.screen\"" >&"$fd" 2>/dev/null || break
        wait_until -t 5 -e 0.05 test -s "$at.screen" || break
        sleep 0.05 # the file is whole once QEMU has written its 4,000 bytes
        figures_in "$at.screen" >"$at.figures"
        [ ! -s "$at.figures" ] || break
        ! grep -a -q "Boot failed" "$at.screen" || break
        rm -f "$at.screen"
    done
    echo quit >&"$fd" 2>/dev/null || true
    exec {fd}>&-
    wait
    [ -s "$at.figures" ]
}

# run_bochs IPS: pace.img booted in Bochs's X window; its debugger, interrupted now and then,
# saves display memory until the figures are there.
run_bochs() {
    local at="$work/bochs-$1" i
    cp "$dos/pace.img" "$at.img"
    bochs_conf "$at.img" "$1" "$at.log" >"$at.rc"
    mkfifo "$at.debugger"
    bochs -q -f "$at.rc" <"$at.debugger" >"$at.out" 2>&1 &
    local pid=$!
    exec {fd}>"$at.debugger"
    echo c >&"$fd"
    for i in $(seq 60); do # up to 180 s
        sleep 3
        kill -INT "$pid" 2>/dev/null || break
        echo "writemem \"$at.screen\" 0xb8000 4000" >&"$fd"
        echo c >&"$fd"
        wait_until -t 10 -e 0.05 test -s "$at.screen" || break
        sleep 0.05
        figures_in "$at.screen" >"$at.figures"
        [ ! -s "$at.figures" ] || break
        rm -f "$at.screen"
    done
    exec {fd}>&-
    stop_process "$pid"
}

runs=()
start() { # NAME COMMAND...: one run in the background, when a core is free
    wait_until -t 300 -e 0.2 core_free || fail "runs did not end"
    runs+=("$1")
    shift
    "$@" &
}
for cycles in 4000 5000 6000 10000; do
    start "dosbox-$cycles" run_dosbox "$cycles"
done
for card in std cirrus vmware qxl; do
    start "qemu-$card" run_qemu "qemu-$card" -vga "$card,retrace=precise"
done
if [ -r /dev/kvm ] && [ -w /dev/kvm ]; then
    for card in std cirrus; do
        start "kvm-$card" run_qemu "kvm-$card" -accel kvm -vga "$card,retrace=precise"
    done
fi
start_xvfb
export DISPLAY=$xvfb_display
for ips in 5000000 6000000 10000000; do
    start "bochs-$ips" run_bochs "$ips"
done
for job in $(jobs -pr); do [ "$job" = "$xvfb_pid" ] || wait "$job" || true; done

qemu=$(qemu-system-i386 --version | grep -o '[0-9.]*' | head -1)
bochs=$(bochs --help 2>&1 | grep -o 'Bochs x86 Emulator [0-9.]*' | head -1 | grep -o '[0-9.]*$')
echo "PACE.COM over 128 passes; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %10s %14s %10s\n' "PC" "ms a pass" "frames a pass" "copy ms"
for run in "${runs[@]}"; do
    case $run in
        dosbox-*) pc="DOSBox ${run#*-} cycles (S3)" ;;
        qemu-*) pc="QEMU $qemu TCG, -vga ${run#*-}" ;;
        kvm-*) pc="QEMU $qemu KVM, -vga ${run#*-}" ;;
        bochs-*) pc="Bochs $bochs, $(awk -v i="${run#*-}" 'BEGIN { printf "%.1f", i / 1e6 }') M ips" ;;
    esac
    if ! read -r _ passes _ ticks _ clocks <"$work/$run.figures" 2>/dev/null; then
        printf '%-34s %10s\n' "$pc" "no figures"
        continue
    fi
    # The passes began at the start of a tick and ended within one: half a tick on average.
    awk -v pc="$pc" -v p="$passes" -v t="$ticks" -v c="$clocks" -v f="$frame_ms" 'BEGIN {
        ms = (t + 0.5) * 54.9254 / p
        printf "%-34s %10.1f %14.2f %10.2f\n", pc, ms, ms / f, c / p / 1193.182
    }'
done
