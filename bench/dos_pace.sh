#!/usr/bin/env bash
# DEMO.COM's pace in DOSBox at several fixed speeds: PROBE.COM counts the passes over 5 s of BIOS
# ticks, then types "b". A pass should last 5 frames (71.3 ms): the 65,535 us wait and the
# retrace after it. On a PC too slow for the clear, the drawing and the copy to fit in the
# ~6 ms the wait leaves before the fifth retrace, a pass takes 6 frames or more.
#   dos_pace.sh [DOS_BUILD_DIR [CYCLES...]]   (default build/dos, at 3000 4000 5000 6000 10000
#                                              and 20000 cycles a millisecond)
set -euo pipefail
source "$(dirname "$0")/../tests/harness.sh"
dos=$(realpath "${1:-$(dirname "$0")/../build/dos}")
shift || true
speeds=("$@")
[ ${#speeds[@]} -gt 0 ] || speeds=(3000 4000 5000 6000 10000 20000)
start_work "dos pace"
frame_ms=14.2681  # 449 lines of 800 dots at 25.175 MHz
core_free() { [ "$(jobs -pr | wc -l)" -lt "$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))" ]; }

for cycles in "${speeds[@]}"; do
    mkdir -p "$work/$cycles"
    cp "$dos/DEMO.COM" "$dos/PROBE.COM" "$work/$cycles/"
    {
        dosbox_conf "$cycles" "$work/$cycles"
        printf 'PROBE.COM p > PACE.TXT\nexit\n'
    } >"$work/$cycles.conf"
    # Emulated time follows the host's clock, so each run needs a core of its own: at most half
    # the machine's cores run at once.
    wait_until -t 70 -e 0.2 core_free || fail "DOSBox runs did not end"
    SDL_VIDEODRIVER=dummy timeout 60 dosbox -conf "$work/$cycles.conf" >"$work/$cycles.log" 2>&1 &
done
wait

# The budget as the DOS build's linker script has it (DOS_IMAGE_BUDGET in CMakeLists.txt).
budget=$(sed -n 's/^IMAGE_BUDGET = .* : \([0-9]*\);$/\1/p' "$dos/com.ld")
echo "DEMO.COM: $(stat -c %s "$dos/DEMO.COM") bytes (budget ${budget:-unknown}, DOS_IMAGE_BUDGET in CMakeLists.txt)"
printf '%-22s %8s %12s %16s\n' "DOSBox speed" passes "ms a pass" "frames a pass"
for cycles in "${speeds[@]}"; do
    read -r _ passes _ ticks <"$work/$cycles/PACE.TXT" || { echo "cycles=fixed $cycles: no figures"; continue; }
    awk -v c="$cycles" -v p="$passes" -v t="$ticks" -v f="$frame_ms" 'BEGIN {
        ms = t * 54.9254 / p
        printf "cycles=fixed %-9d %8d %12.1f %16.2f\n", c, p, ms, ms / f
    }'
done
echo "goal: 5 frames a pass at cycles=fixed 6000 and above"
