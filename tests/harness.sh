# Sourced by the shell tests and benches: a work folder removed on exit, failing with one line,
# waiting on a condition with a time limit, an X server of the script's own, and the DOSBox
# configuration they share.
#   source tests/harness.sh; start_work "NAME"

# fail WHAT...: one line on stderr, named after the script, and status 1.
fail() {
    echo "${name:-${0##*/}}: $*" >&2
    exit 1
}

# left_out WHAT: says that WHAT is left out for a missing component; under CI=true, where every
# case must run, that fails the script.
left_out() {
    [ "${CI:-}" != true ] || fail "$* left out: CI must run every case"
    echo "$name: $* left out" >&2
}

# start_work NAME: sets name and makes $work, a fresh folder under $TMPDIR (or /tmp). On exit the
# script's background jobs are stopped, newest first (so a program goes before its X server),
# and the folder is removed; KEEP_WORK=1 keeps it and says where.
start_work() {
    name=$1
    work=$(mktemp -d "${TMPDIR:-/tmp}/${name// /-}-XXXXXX")
    trap finish_work EXIT
}
finish_work() {
    local pids
    # shellcheck disable=SC2207 # process ids: one word each
    pids=($(jobs -p))
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do stop_process "${pids[$i]}"; done
    if [ -n "${KEEP_WORK:-}" ]; then
        echo "$name: kept $work" >&2
    else
        rm -rf "$work"
    fi
}

# stop_process PID: SIGTERM, then SIGKILL if it is still there after 5 s.
stop_process() {
    kill "$1" 2>/dev/null || return 0
    wait_until -t 5 -e 0.01 not_running "$1" || kill -9 "$1" 2>/dev/null || true
}
not_running() { ! kill -0 "$1" 2>/dev/null; }

# wait_until [-t SECONDS] [-e EVERY] COMMAND...: runs COMMAND every EVERY seconds (0.02) until it
# succeeds, for at most SECONDS (20); status 1 when time ran out.
wait_until() {
    local limit=20 every=0.02
    while [ $# -gt 0 ]; do
        case $1 in
            -t) limit=$2 && shift 2 ;;
            -e) every=$2 && shift 2 ;;
            *) break ;;
        esac
    done
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep "$every"
    done
}

# start_xvfb [SCREEN] [XVFB_OPTION...]: an Xvfb of its own on a display it picks itself
# (-displayfd), screen 1024x768x24 unless given, up once a client gets in. With -noreset: an
# Xvfb without it resets when its last client leaves, as the probe below does, and a client
# that comes meanwhile is refused ("Can't open display"). Sets xvfb_pid and
# xvfb_display (":N"); its log is $work/xvfb.N.log. Now and then, on a busy machine, a server
# that gave its display number takes no clients; it is said, and another one is started, up to
# three in all.
xvfb_count=0
start_xvfb() {
    local screen=${1:-1024x768x24} try
    shift || true
    for try in 1 2 3; do
        try_xvfb "$screen" "$@" && return
        echo "$name: Xvfb on $xvfb_display took no clients$(not_running "$xvfb_pid" &&
            echo " and ended"): $(tr '\n' ' ' <"$work/xvfb.$xvfb_count.log")" >&2
        stop_process "$xvfb_pid"
    done
    fail "no Xvfb took clients in $try tries"
}
try_xvfb() {
    local screen=$1 at="$work/xvfb.$((++xvfb_count))" fd
    shift
    exec {fd}> >(cat >"$at.display")
    Xvfb -displayfd "$fd" -screen 0 "$screen" -nolisten tcp -noreset "$@" >"$at.log" 2>&1 &
    xvfb_pid=$!
    exec {fd}>&-
    wait_until test -s "$at.display" || fail "Xvfb did not start: $(cat "$at.log")"
    xvfb_display=:$(head -1 "$at.display")
    wait_until -t 10 env DISPLAY="$xvfb_display" xdotool getdisplaygeometry >/dev/null 2>&1
}

# dosbox_conf CYCLES DRIVE_C [CAPTURES]: the DOSBox configuration on stdout (an S3 SVGA machine
# at a fixed speed, no sound, a window drawn without scaling, DRIVE_C mounted as C:), up to and
# including the [autoexec] header; the caller appends its commands.
dosbox_conf() {
    cat <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
captures=${3:-.}
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cycles=fixed $1
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
@echo off
mount c $2 > NUL
c:
CONF
}
