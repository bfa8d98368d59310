#!/usr/bin/env bash
# Reads the DOS programs' link maps: the static data lies in its declared order with nothing
# between, sprite_image, sprite_y, sprite_x, bg_color, back_buffer, newline_text (each a program
# has), each starting where the one before it ends; back_buffer is 4-aligned for the 32-bit
# clear and copy. newline_text, with the start-up's store of its bytes, is in the programs that
# use it (TEXTKIT.COM) and in no other (DEMO.COM).
#   static_data.sh DOS_BUILD_DIR
set -euo pipefail
dos=$1
fail() { echo "static data: $*" >&2; exit 1; }

# The map from its memory map on (before it come the sections the linker discarded).
memory_map() { sed -n '/^Linker script and memory map/,$p' "$dos/$1.map"; }

# "name address size" for each input section of the data, in address order.
sections() {
    memory_map "$1" | awk '
        /^ \.(rodata|data|bss)\.[A-Za-z_]+ *$/ { name = $1; next }
        name != "" && /^ +0x/ { print name, $1, $2; name = ""; next }
        /^ \.(rodata|data|bss)\.[A-Za-z_]+ +0x/ { print $1, $2, $3 }
        { name = "" }' |
        sed -E 's/^\.(rodata|data|bss)\.//' |
        grep -E '^(sprite_image|sprite_y|sprite_x|bg_color|back_buffer|newline_text) ' || true
}

# Checks that the sections are NAMES in this order, each right after the one before.
check_area() {
    local program=$1 want=$2 names="" end="" name at size
    while read -r name at size; do
        names+="$name "
        [ -z "$end" ] || [ $((at)) -eq $((end)) ] ||
            fail "$program: $name starts at $at, not right after the data before it (ends $end)"
        if [ "$name" = back_buffer ] && [ $((at % 4)) -ne 0 ]; then
            fail "$program: back_buffer at $at is not 4-aligned"
        fi
        end=$(printf '0x%x' $((at + size)))
    done < <(sections "$program")
    [ "$names" = "$want " ] || fail "$program: the static data is '$names', not '$want'"
    echo "static data: $program: $want, with nothing between"
}

check_area demo "sprite_image sprite_y sprite_x bg_color back_buffer"
check_area textkit "newline_text"
memory_map textkit | grep -q '^ \.text\.start\.newline_text' || fail "TEXTKIT.COM does not store newline_text"
placed=$(memory_map demo | grep -E '^ \.[a-z.]*newline_text|newline_text$' || true)
[ -z "$placed" ] || fail "DEMO.COM holds newline_text or its store: $placed"
echo "static data: newline_text and its store only where it is used"
