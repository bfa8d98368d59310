#!/usr/bin/env bash
# What the disk image scripts refuse, each in one line with status 1, leaving no file behind and
# nothing the user had changed: a boot sector that is not 512 bytes with its signature, a
# program too big, a folder as the output, a missing input; and an output whose name starts
# with "-" is written like any other.
#   make_disk_faults.sh DOS_BUILD_DIR [BOOTX64.EFI]
set -euo pipefail
dos=$(realpath "$1") efi=${2:+$(realpath "$2")}
boot_dir=$(cd "$(dirname "$0")/../../machine/boot" && pwd)
source "$(dirname "$0")/../harness.sh"
start_work "make disk faults"
cd "$work"
cp "$dos/BOOT.BIN" boot.bin
cp "$dos/DEMO.COM" demo.com
head -c 600 /dev/zero >long.bin
head -c 512 /dev/zero >unsigned.bin
head -c $((17 * 512 + 1)) /dev/zero >big.com
mkdir folder
echo "kept" >old.img
[ -n "$efi" ] || { head -c 4096 /dev/zero >app.efi; efi=$work/app.efi; }

# script | arguments (OUT is replaced by the output named in the third column) | output | said
cases=(
    "make_disk.sh|long.bin demo.com OUT|old.img|long.bin is 600 bytes; a boot sector is 512"
    "make_disk.sh|unsigned.bin demo.com OUT|old.img|does not end with the boot signature"
    "make_disk.sh|boot.bin big.com OUT|old.img|big.com is 8705 bytes; the boot sector loads at most 8704"
    "make_disk.sh|boot.bin demo.com OUT|folder|folder is a folder"
    "make_disk.sh|boot.bin missing.com OUT|old.img|missing.com: no such file"
    "make_disk.sh|boot.bin demo.com OUT missing.efi|old.img|missing.efi: no such file"
    "make_usb_disk.sh|long.bin demo.com $efi OUT|old.img|long.bin is 600 bytes; a boot sector is 512"
    "make_usb_disk.sh|boot.bin big.com $efi OUT|old.img|big.com is 8705 bytes"
    "make_usb_disk.sh|boot.bin demo.com $efi OUT|folder|folder is a folder"
    "make_usb_disk.sh|boot.bin demo.com OUT|old.img|usage: make_usb_disk.sh"
)
for c in "${cases[@]}"; do
    IFS='|' read -r script args out said <<<"$c"
    # shellcheck disable=SC2086 # the arguments are words
    set -- ${args/OUT/$out}
    status=0
    "$boot_dir/$script" "$@" 2>err.txt || status=$?
    [ "$status" -eq 1 ] || fail "$script $*: status $status, not 1"
    [ "$(wc -l <err.txt)" -eq 1 ] && grep -q -F -- "$said" err.txt ||
        fail "$script $*: said '$(cat err.txt)', not '$said'"
    [ "$(cat old.img)" = kept ] || fail "$script $*: old.img was changed"
    leftovers=$(find . folder -maxdepth 1 -name '.*.img*' -o -maxdepth 1 -name '*.tmp')
    [ -z "$leftovers" ] || fail "$script $*: left $leftovers"
    [ -z "$(ls folder)" ] || fail "$script $*: wrote into the folder: $(ls folder)"
done
echo "make disk faults: ${#cases[@]} faults refused in one line, nothing left or changed"

# Names starting with "-" are names.
"$boot_dir/make_disk.sh" boot.bin demo.com -x.img "$efi"
"$boot_dir/make_usb_disk.sh" boot.bin demo.com "$efi" -u.img
[ "$(stat -c %s -- -x.img)" -eq 1474560 ] || fail "-x.img is not a 1.44 MB floppy"
[ -s -u.img ] || fail "-u.img was not written"
[ -z "$(find . -maxdepth 1 -name '.*' ! -name .)" ] || fail "left $(find . -maxdepth 1 -name '.*' ! -name .)"
echo "make disk faults: outputs named -x.img and -u.img are written, nothing else left"
