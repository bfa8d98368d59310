#!/usr/bin/env bash
# Reads DEMO.COM's machine code (the linked program, disassembled as 16-bit code) and checks
# what the source alone cannot promise:
# - no multiply or divide anywhere: the pixel index is y * 256 + y * 64 from two shifts and an
#   add, and the clear's 32-bit fill value is built from shifts and ors;
# - the buffer clear is one rep stosd and the display copy one rep movsd, each of 16,000
#   (3E80h) transfers, and the .bss clear one more rep stosd;
# - the direction flag is cleared at the start and never set, so every string move ascends;
# - after every BIOS or DOS call that returns comes bios_return, which clears the direction
#   flag, zeroes the high half of ESP and sets ES = DS again, whatever the BIOS left: only a
#   terminate, and a write string the terminate follows at once, go without.
#   machine_code.sh build/dos/demo_elf
set -euo pipefail
disassembly=$(objdump -d --no-show-raw-insn -m i8086 "$1")
code=$(sed -n 's/^ *[0-9a-f]*:\t//p' <<<"$disassembly")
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

# bios_return's body, then each int with the instruction before and after it.
body=$(awk '/^[0-9a-f]+ <bios_return>:$/ { on = 1; next } on && /^$/ { exit } on' <<<"$disassembly" |
    sed -n 's/^ *[0-9a-f]*:\t//p' | tr -s ' ' | paste -s -d ';')
[ "$body" = "cld;movzwl %sp,%esp;push %ds;pop %es;ret" ] ||
    fail "bios_return does not re-establish DF, ESP and ES: $body"
unguarded=$(awk '
    { line[NR] = $0 }
    END {
        for (i = 1; i <= NR; ++i) {
            if (line[i] !~ /^int /) continue
            if (line[i + 1] ~ /^call .*<bios_return>$/) continue
            terminate = line[i - 1] ~ /^mov +\$0x4c[0-9a-f][0-9a-f],%ax$/
            before_terminate = line[i + 1] ~ /^mov +\$0x4c[0-9a-f][0-9a-f],%ax$/ &&
                               line[i + 2] ~ /^int +\$0x21$/
            if (!terminate && !before_terminate) print line[i - 1] " / " line[i] " / " line[i + 1]
        }
    }' <<<"$code")
[ -z "$unguarded" ] || fail "a BIOS or DOS call returns without bios_return: $unguarded"
[ "$(count '^int ')" -ge 6 ] || fail "fewer interrupts than the program makes: $(grep '^int' <<<"$code")"

echo "machine code: no multiply; clear, copy and .bss clear are 32-bit string moves, ascending;" \
    "every BIOS or DOS call that returns is followed by bios_return"
