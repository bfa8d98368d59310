#!/usr/bin/env bash
# Writes the disk image for USB sticks, which boots on BIOS and on UEFI PCs: its first sector is
# the boot sector (the code before 1B8h; the disk's number and partition table after it, as
# sfdisk writes them), the program follows it in sectors 1 to 17 as on the floppy, and from
# 1 MiB on, one FAT partition (type EFI system, active) holds EFI/BOOT/BOOTX64.EFI and the
# program. A BIOS runs the boot sector; a UEFI firmware finds the partition and starts the
# application. Written under a temporary name and renamed when whole.
#   make_usb_disk.sh BOOT.BIN PROGRAM.COM BOOTX64.EFI OUT.img
set -euo pipefail
source "$(dirname -- "$0")/disk_common.sh"
[ $# -eq 4 ] || fail "usage: make_usb_disk.sh BOOT.BIN PROGRAM.COM BOOTX64.EFI OUT.img"
boot=$1 program=$2 efi=$3
check_boot_sector "$boot"
check_input "$program"
check_input "$efi"
room=$((17 * 512))
size=$(stat -c %s -- "$program")
[ "$size" -le "$room" ] || fail "$program is $size bytes; the boot sector loads at most $room"

start_sector=2048 partition_sectors=4096  # 1 MiB in, 2 MiB long: a FAT12 partition
start_output "$4"
truncate -s $(((start_sector + partition_sectors) * 512)) -- "$tmp"
sfdisk --quiet --no-reread --no-tell-kernel --wipe never -- "$tmp" >/dev/null <<TABLE
label: dos
label-id: 0x13D13D13
start=$start_sector, size=$partition_sectors, type=ef, bootable
TABLE
# The boot code over sfdisk's, up to the disk's number; the program after it.
dd if="$boot" of="$tmp" bs=1 count=$((0x1B8)) conv=notrunc status=none
dd if="$program" of="$tmp" bs=512 seek=1 conv=notrunc status=none

partition="$tmp.partition"
trap 'rm -f -- "$tmp" "$partition"' EXIT
truncate -s $((partition_sectors * 512)) -- "$partition"
mkfs.fat -F 12 -n DEMO13H -i 13D13D13 --offset 0 -h $start_sector -- "$partition" >/dev/null
MTOOLS_SKIP_CHECK=1 mmd -i "$partition" ::/EFI ::/EFI/BOOT
MTOOLS_SKIP_CHECK=1 mcopy -i "$partition" -- "$efi" ::/EFI/BOOT/BOOTX64.EFI
MTOOLS_SKIP_CHECK=1 mcopy -i "$partition" -- "$program" ::/DEMO.COM
dd if="$partition" of="$tmp" bs=512 seek=$start_sector conv=notrunc status=none
rm -f -- "$partition"
finish_output
