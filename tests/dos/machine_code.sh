#!/usr/bin/env bash
# Reads DEMO.COM's machine code (the linked program, disassembled as 16-bit code) and checks
# what the source alone cannot promise:
# - no multiply or divide anywhere: the pixel index is y * 256 + y * 64 from two shifts and an
#   add, and the clear's 32-bit fill value is built from shifts and ors;
# - the buffer clear is one rep stosd and the display copy one rep movsd, each of 16,000
#   (3E80h) transfers, and the .bss clear one more rep stosd;
# - the direction flag is cleared at the start and never set, so every string move ascends.
#   machine_code.sh build/dos/demo_elf
set -euo pipefail
code=$(objdump -d --no-show-raw-insn -m i8086 "$1" | sed -n 's/^ *[0-9a-f]*:\t//p')
fail() { echo "machine code: $*" >&2; exit 1; }
count() { grep -c -E "$1" <<<"$code" || true; }

multiplies=$(grep -E '^(i?mul|i?div)' <<<"$code" || true)
[ -z "$multiplies" ] || fail "a multiply or divide: $multiplies"

# Each 32-bit string move with the count CX was last loaded with.
moves=$(awk '/^mov +[^,]+,%cx$/ { cx = $2 } /^rep (stos %eax|movsl)/ { print cx, $1, $2 }' <<<"$code")
[ "$(count '^rep stos %eax')" -eq 2 ] || fail "expected 2 rep stosd (.bss and clear): $moves"
[ "$(count '^rep movsl')" -eq 1 ] || fail "expected 1 rep movsd (display copy): $moves"
[ "$(grep -c -E '^\$0x3e80,%cx rep (stos|movsl)' <<<"$moves")" -eq 2 ] ||
    fail "the clear and the copy must each move 16,000 dwords: $moves"
[ "$(count '^rep stos[bw]|^rep movs[bw]|^stos|^movs|^lods')" -le 1 ] ||
    fail "byte or word string moves beyond the sprite row copy"
[ "$(head -1 <<<"$code")" = cld ] || fail "the program does not start by clearing the direction flag"
[ "$(count '^std')" -eq 0 ] || fail "the direction flag is set somewhere"
echo "machine code: no multiply; clear, copy and .bss clear are 32-bit string moves, ascending"
