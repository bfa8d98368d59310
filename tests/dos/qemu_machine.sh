# Sourced by the QEMU tests, after tests/harness.sh: QEMU with SeaBIOS and its VGA BIOS, booted
# from a floppy image (or a disk image as a USB stick or a hard disk) and driven through its
# monitor; waiting for an expected picture in its
# screen dumps (compared by $frame_diff).

# QEMU, driven through its monitor on a pipe. retrace=precise gives the VGA real frame timing;
# without it the status bit flips on every read. -no-reboot makes the restart the boot sector
# does after a key end QEMU.
# start_qemu DISK [floppy|usb|ide]: boots DISK as that drive, a floppy unless said.
start_qemu() {
    local disk=$1 drive
    case ${2:-floppy} in
        floppy) drive=(-drive "file=$disk,if=floppy,format=raw" -boot a) ;;
        usb) drive=(-drive "if=none,id=stick,file=$disk,format=raw,readonly=on" -device qemu-xhci
                    -device usb-storage,drive=stick,bootindex=0) ;;
        ide) drive=(-drive "file=$disk,if=ide,format=raw,snapshot=on" -boot c) ;;
    esac
    rm -f "$work/monitor"
    mkfifo "$work/monitor"
    timeout 120 qemu-system-i386 -display none -vga std,retrace=precise -no-reboot \
        "${drive[@]}" -monitor stdio \
        <"$work/monitor" >"$work/monitor.log" 2>&1 &
    qemu_pid=$!
    exec 5>"$work/monitor"
}
monitor() { echo "$*" >&5; }

# Dumps the screen until it shows the expected frame (frame_diff's further arguments after it);
# a dump may be read before QEMU has finished writing it, and the frame may not be up yet, so
# both are tried again.
dumps=0
wait_for_frame() {
    local want=$1 deadline=$((SECONDS + 20)) dump diff="" status
    shift
    while [ $SECONDS -lt $deadline ]; do
        dump="$work/dump$((dumps++)).ppm"
        monitor "screendump $dump"
        wait_until test -s "$dump" || continue
        for _ in $(seq 50); do
            diff=$("$frame_diff" "$dump" "$want" "$@" 2>&1) && return 0 || status=$?
            [ "$status" -eq 2 ] || break
            sleep 0.02
        done
    done
    fail "QEMU never showed $(basename "$want"): $diff"
}

