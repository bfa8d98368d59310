// A keystroke as UEFI's Simple Text Input Ex gives it (a character or a scan code of its own,
// and the shift state) as the key a PC keyboard has and the word the BIOS delivers for it, from
// the virtual keyboard's own tables. Plain data, so that a table test reaches it.
#pragma once

#include <stdint.h>

#include <optional>

struct firmware_stroke {
    uint16_t scan;     // UEFI's scan code: 0 for a character, else an arrow, F1, Esc, ...
    char16_t unicode;  // the character, 0 for none
    uint32_t shifts;   // KeyShiftState: bit 31 set when the other bits are valid
};

struct mapped_key {
    bool known = false;            // a key the PC keyboard has
    int id = 0;                    // tells keys apart, for the keyboard's repeat
    std::optional<uint16_t> word;  // what the BIOS delivers, if anything
};

mapped_key map_stroke(const firmware_stroke& stroke);
