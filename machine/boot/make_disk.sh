#!/usr/bin/env bash
# Writes the bootable floppy: a 1.44 MB image whose boot sector is followed by the program in
# the rest of track 0 (its 17 sectors, 8,704 bytes, are all the boot sector loads), and whose
# two FATs, at sectors 18 and 27, begin as an empty FAT12 floppy's do. Written under a
# temporary name and renamed when whole.
#   make_disk.sh BOOT.BIN PROGRAM.COM OUT.img
set -euo pipefail
boot=$1 program=$2 out=$3
room=$((17 * 512))
size=$(stat -c %s "$program")
if [ "$size" -gt "$room" ]; then
    echo "make_disk: $program is $size bytes; the boot sector loads at most $room" >&2
    exit 1
fi
tmp="$out.tmp"
trap 'rm -f "$tmp"' EXIT
cat "$boot" "$program" >"$tmp"
truncate -s 1474560 "$tmp"
for fat in 18 27; do
    printf '\xF0\xFF\xFF' | dd of="$tmp" bs=1 seek=$((fat * 512)) conv=notrunc status=none
done
mv "$tmp" "$out"
trap - EXIT
