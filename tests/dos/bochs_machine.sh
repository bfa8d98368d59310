# Sourced by the Bochs tests and bench/pc_pace.sh, after tests/harness.sh: Bochs with its own
# BIOS (rombios) and the LGPL VGA BIOS, booted from a floppy image in its X window on an Xvfb of
# the test's own; dumping its display, waiting for an expected picture (compared by $frame_diff)
# and typing keys.

# bochs_conf IMAGE IPS LOG: the configuration, on standard output, of Bochs booted from the
# floppy IMAGE at IPS instructions a second of machine time, never ahead of real time
# (slowdown): a key held for a moment on a busy host is held no longer in the machine, so it
# never repeats. The X window's own key repeat is off too. A panic ends Bochs.
bochs_conf() {
    cat <<CONF
megs: 16
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
floppya: 1_44="$1", status=inserted
boot: floppy
cpu: ips=$2
clock: sync=slowdown
display_library: x, options="nokeyrepeat"
mouse: enabled=0
log: $3
panic: action=fatal
CONF
}

# start_bochs IMAGE: Bochs from a copy of the image (Bochs may write to its floppy), byte for
# byte the given one. Sets bochs_pid and wid, its window.
start_bochs() {
    cp "$1" "$work/floppy.img"
    bochs_conf "$work/floppy.img" 10000000 "$work/bochs.log" >"$work/bochsrc"
    # Debian's Bochs has its debugger built in, which stops before the first instruction: its
    # one command, c, runs the machine.
    echo c >"$work/debugger.rc"
    start_xvfb 1024x768x24 -ardelay 60000
    export DISPLAY=$xvfb_display
    (cd "$work" && exec bochs -q -f bochsrc -rc debugger.rc </dev/null >bochs.out 2>&1) &
    bochs_pid=$!
    wid=$(timeout 60 xdotool search --sync --onlyvisible --class bochs | head -1) ||
        fail "no Bochs window: $(tail -n 3 "$work/bochs.out")"
}

# The window is Bochs's bar of buttons (32 rows), the display, then its status line (18 rows).
# A dump is the display alone, as a binary PPM; it may be taken while Bochs draws, so a frame
# that differs is dumped again.
dumps=0 dump=""
dump_display() {
    local size
    kill -0 "$bochs_pid" 2>/dev/null || fail "Bochs ended: $(tail -n 3 "$work/bochs.out")"
    size=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ { print $2 }')
    dump="$work/dump$((dumps++)).ppm"
    import -window "$wid" -crop "${size%x*}x$((${size#*x} - 50))+0+32" +repage \
        -depth 8 "ppm:$dump.tmp" 2>/dev/null && mv "$dump.tmp" "$dump"
}
# wait_for_picture WANT.png [FRAME_DIFF_ARGUMENT...]: waits until the display shows it.
wait_for_picture() {
    local want=$1 deadline=$((SECONDS + 60)) diff=""
    shift
    while [ $SECONDS -lt $deadline ]; do
        dump_display || continue
        diff=$("$frame_diff" "$dump" "$want" "$@" 2>&1) && return 0
        sleep 0.05
    done
    fail "Bochs never showed $(basename "$want"): $diff"
}
# A key to the window (xdotool's name): it takes the focus first (Bochs's window loses it when
# the display changes size, and without a window manager nothing gives it back).
type_key() {
    xdotool windowfocus --sync "$wid" 2>/dev/null || fail "the Bochs window took no focus"
    xdotool key "$1"
}
