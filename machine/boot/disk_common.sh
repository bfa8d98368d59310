# Sourced by make_disk.sh and make_usb_disk.sh: the checks on what they are given, and the
# temporary file each writes before renaming it over OUT.

# fail WHAT...: one line on stderr, named after the script, and status 1.
fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# check_boot_sector FILE: a boot sector is 512 bytes and ends with the signature 55h AAh.
check_boot_sector() {
    [ -f "$1" ] || fail "$1: no such file"
    local size
    size=$(stat -c %s -- "$1")
    [ "$size" -eq 512 ] || fail "$1 is $size bytes; a boot sector is 512"
    [ "$(od -An -tx1 -j510 -N2 -- "$1" | tr -d ' ')" = 55aa ] ||
        fail "$1 does not end with the boot signature 55h AAh"
}

# check_input FILE: a regular file.
check_input() { [ -f "$1" ] || fail "$1: no such file"; }

# start_output OUT: sets tmp, a new file beside OUT (whatever OUT's name starts with), removed
# on exit unless finish_output has renamed it over OUT. OUT must not be a folder.
start_output() {
    out=$1
    [ ! -d "$out" ] || fail "$out is a folder; give the image's file name"
    local dir
    dir=$(dirname -- "$out")
    [ -d "$dir" ] || fail "$dir: no such folder"
    tmp=$(mktemp -- "$dir/.$(basename -- "$out").XXXXXX") || fail "cannot write in $dir"
    trap 'rm -f -- "$tmp"' EXIT
}
finish_output() {
    chmod 644 -- "$tmp"
    mv -f -- "$tmp" "$out"
    trap - EXIT
}
