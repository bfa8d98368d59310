# Sourced by the UEFI tests and the bench after tests/harness.sh: QEMU with OVMF under TCG (KVM
# fails with OVMF here), driven through its monitor on a pipe, the firmware's console on the
# serial port in $work/serial.log, and screen dumps compared with placed_diff.

ovmf_code=/usr/share/OVMF/OVMF_CODE_4M.fd
ovmf_vars=/usr/share/OVMF/OVMF_VARS_4M.fd

# start_ovmf DISK usb|ide|virtio [QEMU_OPTION...]: boots DISK (read-only) as that kind of
# drive. Sets qemu_pid.
start_ovmf() {
    local disk=$1 kind=$2 drive
    shift 2
    cp "$ovmf_vars" "$work/vars.fd"
    case $kind in
        usb) drive=(-drive "if=none,id=stick,file=$disk,format=raw,readonly=on"
                    -device qemu-xhci -device usb-storage,drive=stick) ;;
        ide) drive=(-drive "if=ide,file=$disk,format=raw,snapshot=on") ;;
        virtio) drive=(-drive "if=virtio,file=$disk,format=raw,readonly=on") ;;
    esac
    rm -f "$work/monitor"
    mkfifo "$work/monitor"
    timeout 600 qemu-system-x86_64 -machine q35 -accel tcg -m 256 -display none -vga std \
        -drive "if=pflash,format=raw,readonly=on,file=$ovmf_code" \
        -drive "if=pflash,format=raw,file=$work/vars.fd" "${drive[@]}" "$@" \
        -serial "file:$work/serial.log" -monitor stdio -no-reboot \
        <"$work/monitor" >"$work/monitor.log" 2>&1 &
    qemu_pid=$!
    exec 5>"$work/monitor"
}
monitor() { echo "$*" >&5; }

# The keys as QEMU's sendkey names them.
qkey() { [ "$1" = D ] && echo shift-d || echo "$1"; }

# dump_shows WANT.png [OR.png]: one screen dump shows WANT (or OR) through the scale; the
# difference in diff when it does not. A dump may be read before QEMU has finished writing it, so
# a dump that is not whole yet is read again.
dumps=0
diff=""
dump_shows() {
    local dump="$work/dump$((dumps++)).ppm" or=${2:-} status=2
    monitor "screendump $dump"
    wait_until test -s "$dump" || return 1
    for _ in $(seq 50); do
        diff=$("$placed_diff" "$dump" "$1" 2>&1) && status=0 || status=$?
        if [ "$status" -eq 1 ] && [ -n "$or" ] && "$placed_diff" "$dump" "$or" >/dev/null 2>&1; then
            status=0
        fi
        [ "$status" -eq 2 ] || break
        sleep 0.02
    done
    rm -f "$dump"
    return "$status"
}

# dump_which PREFIX FIRST LAST: one screen dump, and which of PREFIX{FIRST..LAST}.png it shows
# through the scale, in shown (empty when none of them).
dump_which() {
    local dump="$work/dump$((dumps++)).ppm" n status=1
    shown=""
    monitor "screendump $dump"
    wait_until test -s "$dump" || return 1
    for n in $(seq "$2" "$3"); do
        for _ in $(seq 50); do
            "$placed_diff" "$dump" "$1$n.png" >/dev/null 2>&1 && status=0 || status=$?
            [ "$status" -eq 2 ] || break
            sleep 0.02
        done
        [ "$status" -eq 0 ] && shown=$n && break
    done
    rm -f "$dump"
}

# wait_for_dump WANT.png SECONDS [OR.png]: dumps the screen about every 0.1 s until it shows WANT
# (or OR); status 1 when the time ran out, the last difference in diff.
wait_for_dump() { wait_until -t "$2" -e 0.1 dump_shows "$1" "${3:-}"; }
