#!/usr/bin/env bash
# The window program beside DOSBox running DEMO.COM (cycles=fixed 10000), each on its own Xvfb,
# measured at the same events in one run: exec to the first frame with the sprite on the screen
# (read from Xvfb's framebuffer file by build/bench/first_picture; five starts of each, each on
# a fresh Xvfb, their median and worst), idle CPU (perf's task clock,
# the program's and its X server's, over 10 s with nothing pressed) and RSS; for ours also the
# pace while idle (pass periods from the trace), the passes around Alt+Enter, key to picture,
# and RSS once the window is asked to be 16000 x 12000.
#   window_figures.sh [BUILD_DIR]     (default build)
set -euo pipefail
source "$(dirname "$0")/../tests/harness.sh"
build=$(realpath "${1:-$(dirname "$0")/../build}")
# On exit the programs go before their X servers (newest first), so neither sees its display go.
start_work "window figures"
seconds=10
starts=5  # starts of each program for the first picture
pass_us=71340  # five frames of 14,268.1 us

start_x() {  # NAME: an Xvfb of its own, its framebuffer in $work/NAME.fb; sets x_pid, x_display
    mkdir "$work/$1.fb"
    exec 3> >(cat >"$work/$1.display")
    Xvfb -displayfd 3 -fbdir "$work/$1.fb" -screen 0 1024x768x24 -nolisten tcp \
        >"$work/$1.xvfb.log" 2>&1 &
    x_pid=$!
    exec 3>&-
    wait_until -t 10 -e 0.005 test -s "$work/$1.display" || fail "Xvfb did not start"
    x_display=:$(head -1 "$work/$1.display")
    sleep 0.5  # settled, with nothing left of its start-up to do
}
# first_starts NAME COMMAND...: COMMAND started $starts times, each on a fresh X server (@N in
# its arguments the start's number); sets first (the median and the worst milliseconds to the
# sprite), and pid, x_pid, x_display of the last start, which is kept running.
first_starts() {
    local name=$1 i t0 times=()
    shift
    local ms try
    for i in $(seq $starts); do
        # DOSBox now and then finds no display to open on a busy machine although its X server
        # is up; such a start is made again, on a fresh X server, up to three times.
        for try in 1 2 3; do
            start_x "$name$i.$try"
            t0=$(date +%s%N)
            DISPLAY=$x_display SDL_VIDEODRIVER=x11 "${@//@N/$i}" >"$work/$name$i.log" 2>&1 &
            pid=$!
            ms=$("$build/bench/first_picture" "$work/$name$i.$try.fb/Xvfb_screen0" "$t0" 20000) &&
                break
            grep -q "open X11 display" "$work/$name$i.log" && [ $try -lt 3 ] ||
                fail "$name$i: no sprite on the screen: $(tail -1 "$work/$name$i.log")"
            stop_process $pid
        done
        times+=("$ms")
        [ "$i" -eq $starts ] && break
        # Its X server stays up, so that the next one gets a display number of its own (a
        # number just given up may not be free again at once).
        stop_process $pid
    done
    first=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END {
        printf "%d / %d", a[int((NR + 1) / 2)], a[NR] }')
}

first_starts ours "$build/demo" --trace "$work/trace.@N"
ours=$pid ours_x=$x_pid ours_display=$x_display ours_first=$first
ln -s "trace.$starts" "$work/trace"

mkdir "$work/c"
cp "$build/dos/DEMO.COM" "$work/c/"
{
    dosbox_conf 10000 "$work/c"
    echo DEMO.COM
} >"$work/dosbox.conf"
first_starts dosbox dosbox -conf "$work/dosbox.conf"
dosbox=$pid dosbox_x=$x_pid dosbox_first=$first

sleep 2  # both settled in the demo's idle loop
idle_from=$(tail -1 "$work/trace" | cut -d' ' -f1)
for p in $ours $ours_x $dosbox $dosbox_x; do
    perf stat -x, -e task-clock -p "$p" -o "$work/perf.$p" -- sleep $seconds &
done
wait $(jobs -p | tail -4) 2>/dev/null || true
busy() { awk -F, -v s=$seconds '/task-clock/ { printf "%.2f", $1 / 10 / s }' "$work/perf.$1"; }
ours_cpu=$(busy $ours) ours_x_cpu=$(busy $ours_x)
dosbox_cpu=$(busy $dosbox) dosbox_x_cpu=$(busy $dosbox_x)
rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
ours_rss=$(rss_mb $ours) dosbox_rss=$(rss_mb $dosbox)

# Pass periods (from one frame shown to the next) in microseconds, from trace lines after FROM.
periods_after() {
    awk -v from="$1" '$2 == "show" && $1 > from { if (last) print $1 - last; last = $1 }' \
        "$work/trace"
}
# The p99 of the idle passes' lateness past five frames.
pace=$(periods_after "$idle_from" | sort -n |
    awk -v p=$pass_us '{ a[NR] = $1 } END { printf "%+.1f", (a[int(NR * 0.99)] - p) / 1000 }')

# Alt+Enter four times, 0.5 s apart: the longest pass while the window goes to fullscreen and
# back (without a window manager here, so the window itself covers the screen).
export DISPLAY=$ours_display
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$ours" --name '^demo' | tail -1)
xdotool windowfocus --sync "$wid"
toggles_from=$(tail -1 "$work/trace" | cut -d' ' -f1)
for _ in 1 2 3 4; do
    xdotool key alt+Return
    sleep 0.5
done
longest=$(periods_after "$toggles_from" | sort -n | tail -1)

# Key to picture, ours: 20 keys, each until the frame after its read is shown.
latencies=()
for i in $(seq 20); do
    key=$([ $((i % 2)) -eq 0 ] && echo a || echo d)
    word=$([ "$key" = d ] && echo 2064 || echo 1E61)
    before=$(wc -l <"$work/trace")
    t0=$(date +%s%N)
    xdotool key "$key"
    shown() { tail -n +"$((before + 1))" "$work/trace" | grep -A9 " key $word$" | grep -q ' show$'; }
    wait_until -t 5 -e 0.005 shown || fail "key $key never shown"
    latencies+=($((($(date +%s%N) - t0) / 1000000)))
    sleep 0.15
done
mean=$(printf '%s\n' "${latencies[@]}" | awk '{ s += $1 } END { printf "%.0f", s / NR }')
worst=$(printf '%s\n' "${latencies[@]}" | sort -n | tail -1)

# Asked to be 16000 x 12000 (with no window manager to refuse it), the window keeps within the
# screen, and so does what is drawn at its size.
xdotool windowsize "$wid" 16000 12000
geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
screen_sized() { [ "$(geometry)" = 1024x768 ]; }
wait_until -t 5 screen_sized || fail "16000 x 12000: the window is $(geometry)"
sleep 0.5  # drawn at that size
huge_rss=$(rss_mb $ours)

printf '%-28s %12s %12s   %s\n' "" "ours" "DOSBox 0.74" "goal (ours)"
printf '%-28s %12s %12s   %s\n' "exec to sprite, median/worst" "$ours_first ms" "$dosbox_first ms" \
    "<= 50 ms (median of $starts starts)"
printf '%-28s %11s%% %11s%%   %s\n' "idle CPU, the program" "$ours_cpu" "$dosbox_cpu" "<= 0.3 %"
printf '%-28s %11s%% %11s%%   %s\n' "idle CPU, its X server" "$ours_x_cpu" "$dosbox_x_cpu" "about 0"
printf '%-28s %9s MB %9s MB   %s\n' "RSS" "$ours_rss" "$dosbox_rss" "<= 20 MB"
printf '%-28s %9s MB %12s   %s\n' "RSS, 16000 x 12000 asked" "$huge_rss" "-" \
    "<= 30 MB (kept to the screen's 1024 x 768)"
printf '%-28s %9s ms %12s   %s\n' "pace while idle, p99" "$pace" "-" "<= +1 ms past 71.3 ms"
printf '%-28s %9s ms %12s   %s\n' "longest pass, Alt+Enter x4" "$((longest / 1000))" "-" \
    "<= 142 ms (one pass late)"
printf '%-28s %9s ms %12s\n' "key to picture, mean" "$mean" "-"
printf '%-28s %9s ms %12s\n' "key to picture, worst/20" "$worst" "-"
echo "(idle CPU: perf task-clock over $seconds s; the sprite on screen as Xvfb's framebuffer shows"
echo " it, for both; key to picture from the key to the frame shown after its read, by the trace)"
