#!/usr/bin/env bash
# The window program beside DOSBox running DEMO.COM (cycles=fixed 10000), each on its own Xvfb:
# idle CPU (the program's and its X server's, over 10 s with nothing pressed), RSS, exec to the
# first picture, and key to picture (ours only: the trace says when a key was read and when the
# frame that shows it went up).
#   window_figures.sh [BUILD_DIR]     (default build)
set -euo pipefail
source "$(dirname "$0")/../tests/harness.sh"
build=$(realpath "${1:-$(dirname "$0")/../build}")
# On exit the programs go before their X servers (newest first), so neither sees its display go.
start_work "window figures"
hz=$(getconf CLK_TCK)
seconds=10

now_ms() { date +%s%3N; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_mb() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
percent() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
start_x() {  # NAME: an Xvfb of its own; sets x_pid and x_display
    exec 3> >(cat >"$work/$1.display")
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/$1.xvfb.log" 2>&1 &
    x_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/$1.display" ] && break; sleep 0.05; done
    x_display=:$(head -1 "$work/$1.display")
}

# Ours.
start_x ours
ours_x=$x_pid
t0=$(now_ms)
DISPLAY=$x_display SDL_VIDEODRIVER=x11 "$build/demo" --trace "$work/trace" &
ours=$!
wait_until -e 0.001 grep -qs ' show$' "$work/trace" || fail "the window showed no picture"
ours_first=$(($(now_ms) - t0))

# DOSBox.
mkdir "$work/c"
cp "$build/dos/DEMO.COM" "$work/c/"
{
    dosbox_conf 10000 "$work/c"
    echo DEMO.COM
} >"$work/dosbox.conf"
start_x dosbox
dosbox_x=$x_pid
t0=$(now_ms)
DISPLAY=$x_display SDL_VIDEODRIVER=x11 dosbox -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1 &
dosbox=$!
DISPLAY=$x_display timeout 30 xdotool search --sync --class dosbox >/dev/null
dosbox_first=$(($(now_ms) - t0))

sleep 2  # both settled in the demo's idle loop
# CPU time while idle: perf's task clock where perf is at hand (exact), else the kernel's tick
# counts, which charge a whole 10 ms tick to whoever runs at it and so overstate a process that
# wakes briefly 30 times a second.
if command -v perf >/dev/null && perf stat -e task-clock -- true >/dev/null 2>&1; then
    how="perf task-clock"
    for p in $ours $ours_x $dosbox $dosbox_x; do
        perf stat -x, -e task-clock -p "$p" -o "$work/perf.$p" -- sleep $seconds &
    done
    wait $(jobs -p | tail -4) 2>/dev/null || true
    sleep 0.2
    busy() { awk -F, -v s=$seconds '/task-clock/ { printf "%.2f", $1 / 10 / s }' "$work/perf.$1"; }
    ours_cpu=$(busy $ours) ours_x_cpu=$(busy $ours_x)
    dosbox_cpu=$(busy $dosbox) dosbox_x_cpu=$(busy $dosbox_x)
else
    how="kernel ticks"
    a=$(cpu_ticks $ours) ax=$(cpu_ticks $ours_x) b=$(cpu_ticks $dosbox) bx=$(cpu_ticks $dosbox_x)
    sleep $seconds
    ours_cpu=$(percent $(($(cpu_ticks $ours) - a)))
    ours_x_cpu=$(percent $(($(cpu_ticks $ours_x) - ax)))
    dosbox_cpu=$(percent $(($(cpu_ticks $dosbox) - b)))
    dosbox_x_cpu=$(percent $(($(cpu_ticks $dosbox_x) - bx)))
fi
ours_rss=$(rss_mb $ours) dosbox_rss=$(rss_mb $dosbox)

# Key to picture, ours: 20 keys, each until the frame after its read is shown.
export DISPLAY=":$(head -1 "$work/ours.display")"
wid=$(xdotool search --name '^demo - ' | tail -1)
latencies=()
shown_after() {  # LINE WORD: the trace after LINE has the key WORD read and a frame shown after it
    tail -n +"$(($1 + 1))" "$work/trace" | grep -A9 " key $2$" | grep -q ' show$'
}
for i in $(seq 20); do
    key=$([ $((i % 2)) -eq 0 ] && echo a || echo d)
    word=$([ "$key" = d ] && echo 2064 || echo 1E61)
    before=$(wc -l <"$work/trace")
    t0=$(date +%s%N)
    xdotool key --window "$wid" "$key"
    wait_until -e 0.001 shown_after "$before" "$word" || fail "key $key: no picture followed"
    latencies+=($((($(date +%s%N) - t0) / 1000000)))
    sleep 0.15
done
sorted=$(printf '%s\n' "${latencies[@]}" | sort -n)
mean=$(printf '%s\n' "${latencies[@]}" | awk '{ s += $1 } END { printf "%.0f", s / NR }')
worst=$(tail -1 <<<"$sorted")

printf '%-26s %12s %12s   %s\n' "" "ours" "DOSBox 0.74" "goal (ours)"
printf '%-26s %11s%% %11s%%   %s\n' "idle CPU, the program" "$ours_cpu" "$dosbox_cpu" "<= 0.3 %"
printf '%-26s %11s%% %11s%%   %s\n' "idle CPU, its X server" "$ours_x_cpu" "$dosbox_x_cpu" "about 0"
printf '%-26s %9s MB %9s MB   %s\n' "RSS" "$ours_rss" "$dosbox_rss" "<= 20 MB"
printf '%-26s %9s ms %9s ms   %s\n' "exec to first picture" "$ours_first" "$dosbox_first" "<= 50 ms"
printf '%-26s %9s ms %12s\n' "key to picture, mean" "$mean" "-"
printf '%-26s %9s ms %12s\n' "key to picture, worst/20" "$worst" "-"
echo "(idle CPU: $how over $seconds s. DOSBox's first picture is its window appearing; our key"
echo " to picture runs from the key to the frame shown after its read, as the trace tells)"
