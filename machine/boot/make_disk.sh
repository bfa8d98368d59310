#!/usr/bin/env bash
# Writes the bootable floppy: a 1.44 MB image whose boot sector is followed by the program in
# the rest of track 0 (its 17 sectors, 8,704 bytes, are all the boot sector loads), and whose
# two FATs, at sectors 18 and 27, begin as an empty FAT12 floppy's do. Given a UEFI application,
# the floppy also holds it as EFI/BOOT/BOOTX64.EFI (written with mtools), which a UEFI PC starts
# from it. Written under a temporary name and renamed when whole.
#   make_disk.sh BOOT.BIN PROGRAM.COM OUT.img [BOOTX64.EFI]
set -euo pipefail
source "$(dirname -- "$0")/disk_common.sh"
[ $# -eq 3 ] || [ $# -eq 4 ] || fail "usage: make_disk.sh BOOT.BIN PROGRAM.COM OUT.img [BOOTX64.EFI]"
boot=$1 program=$2 efi=${4:-}
check_boot_sector "$boot"
check_input "$program"
[ -z "$efi" ] || check_input "$efi"
room=$((17 * 512))
size=$(stat -c %s -- "$program")
if [ "$size" -gt "$room" ]; then
    fail "$program is $size bytes; the boot sector loads at most $room"
fi
start_output "$3"
cat -- "$boot" "$program" >"$tmp"
truncate -s 1474560 -- "$tmp"
for fat in 18 27; do
    printf '\xF0\xFF\xFF' | dd of="$tmp" bs=1 seek=$((fat * 512)) conv=notrunc status=none
done
if [ -n "$efi" ]; then
    MTOOLS_SKIP_CHECK=1 mmd -i "$tmp" ::/EFI ::/EFI/BOOT
    MTOOLS_SKIP_CHECK=1 mcopy -i "$tmp" -- "$efi" ::/EFI/BOOT/BOOTX64.EFI
fi
finish_output
