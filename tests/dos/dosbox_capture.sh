# Sourced by the DOSBox tests, after tests/harness.sh, with $work/dosbox.conf sending captures to
# $work/capture and an X server in $DISPLAY: starting DOSBox, taking captures and waiting for an
# expected frame (compared by $frame_diff).

# Starts DOSBox with $work/dosbox.conf in the background (dosbox_pid) and focuses its window once
# it is mapped, as only a mapped window can take the focus.
start_dosbox() {
    (cd "$work" && exec dosbox -conf dosbox.conf >dosbox.log 2>&1) &
    dosbox_pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --class dosbox | head -1) ||
        fail "no DOSBox window"
    timeout 30 xdotool windowfocus --sync "$wid" || fail "the DOSBox window took no focus"
}

# Takes DOSBox captures (Ctrl+F5: the raw frame as an indexed PNG) until one shows the expected
# frame (in the rectangle X Y W H, when given). A capture that is still being written is read
# again; one that differs is taken anew, since the frame may not be up yet.
# DOSBox names a capture after the running program; the new one is the file not seen before.
captured=0 shot=""
: >"$work/seen"
capture() {
    # A busy DOSBox may miss the key: ask again after a while.
    for _ in $(seq 10); do
        [ -z "${dosbox_pid:-}" ] || kill -0 "$dosbox_pid" 2>/dev/null || break
        xdotool key ctrl+F5
        for _ in $(seq 100); do
            [ "$(ls "$work/capture" | wc -l)" -gt "$captured" ] && break 2
            sleep 0.02
        done
    done
    if [ "$(ls "$work/capture" | wc -l)" -le "$captured" ]; then
        [ -z "${dosbox_pid:-}" ] || kill -0 "$dosbox_pid" 2>/dev/null || dosbox_ended "before its capture"
        fail "DOSBox took no capture"
    fi
    shot=$(ls "$work/capture" | grep -v -x -F -f "$work/seen" || true)
    shot="$work/capture/$(echo "$shot" | head -n 1)"
    ls "$work/capture" >"$work/seen"
    captured=$(wc -l <"$work/seen")
}
# dosbox_ended WHEN: DOSBox's process is gone. When DOSBox itself ended abnormally, as 0.74 now
# and then does on a busy machine (killed by a signal, or its own "Exit to error", a libpng or
# an X error in its log), it is said and the script ends with status 3, which a test may take as
# a run to make once more; any other end, as when the program in it returned early, fails.
dosbox_ended() {
    local status=0 last
    wait "$dosbox_pid" || status=$?
    last=$(tail -n 1 "$work/dosbox.log")
    if [ "$status" -gt 128 ] ||
        grep -q -e "Exit to error" -e "libpng error" -e "X Error" -e "XIO" "$work/dosbox.log"; then
        echo "$name: DOSBox ended abnormally $1 (status $status): $last" >&2
        exit 3
    fi
    fail "DOSBox ended $1 with status $status, as when the program in it ends early: $last"
}

# With retype set to a key, that key is typed again before each capture after the first: for a
# key the program waits for by name, which a busy DOSBox may miss and which does no harm twice.
retype=""
wait_for_frame() {
    local want=$1 deadline=$((SECONDS + 20)) diff="" status tries=0
    shift
    while [ $SECONDS -lt $deadline ]; do
        [ -z "$retype" ] || [ $((tries++)) -eq 0 ] || xdotool key "$retype"
        capture
        for _ in $(seq 50); do
            diff=$("$frame_diff" "$shot" "$want" "$@" 2>&1) && return 0 || status=$?
            [ "$status" -eq 2 ] || break # 2: not a whole PNG yet
            sleep 0.02
        done
    done
    fail "DOSBox never showed $(basename "$want"): $diff"
}
