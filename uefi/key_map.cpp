#include "uefi/key_map.h"

#include <string_view>

#include "machine/virtual/key_words.h"

namespace {

// UEFI's scan codes (UEFI 2.x, table "EFI Scan Codes"), as the virtual keyboard names the keys.
constexpr std::string_view scan_names[] = {
    "",   "up", "down", "right", "left", "home", "end", "ins", "del", "pgup", "pgdn", "f1",
    "f2", "f3", "f4",   "f5",    "f6",   "f7",   "f8",  "f9",  "f10", "f11",  "f12",  "esc"};

constexpr uint32_t shift_valid = 0x80000000;
constexpr uint32_t shift_pressed = 0x00000003;    // right or left Shift
constexpr uint32_t control_pressed = 0x0000000C;  // right or left Ctrl
constexpr uint32_t alt_pressed = 0x00000030;      // right or left Alt

modifier held_modifier(uint32_t shifts, bool character) {
    if (!(shifts & shift_valid)) return modifier::none;
    if (shifts & control_pressed) return modifier::ctrl;
    if (shifts & alt_pressed) return modifier::alt;
    // A character already is what Shift made of it ("D", "$").
    if ((shifts & shift_pressed) && !character) return modifier::shift;
    return modifier::none;
}

// The name of the key behind a character: itself when printable, else the control key it is.
std::string_view character_name(char16_t c, char (&one)[2]) {
    switch (c) {
        case u'\r':
            return "enter";
        case u'\b':
            return "backspace";
        case u'\t':
            return "tab";
        case u' ':
            return "space";
        default:
            break;
    }
    if (c < 0x21 || c > 0x7E) return {};
    one[0] = static_cast<char>(c);
    return {one, 1};
}

}  // namespace

mapped_key map_stroke(const firmware_stroke& stroke) {
    char one[2] = {};
    std::string_view name;
    bool character = false;
    if (stroke.scan != 0) {
        if (stroke.scan < sizeof scan_names / sizeof scan_names[0]) name = scan_names[stroke.scan];
    } else {
        name = character_name(stroke.unicode, one);
        character = name.size() == 1;
        // Ctrl with a letter comes as its control character (1 for a) from some firmware.
        if (name.empty() && stroke.unicode >= 1 && stroke.unicode <= 26) {
            one[0] = static_cast<char>('a' + stroke.unicode - 1);
            const key_lookup ctrl = look_up_key({one, 1}, modifier::ctrl);
            return {ctrl.known, 'a' + stroke.unicode - 1, ctrl.word};
        }
    }
    if (name.empty()) return {};
    // Letters are one key whatever their case: "d" and "D" repeat as one.
    const bool letter = character && ((one[0] | 0x20) >= 'a' && (one[0] | 0x20) <= 'z');
    const int id = stroke.scan != 0 ? 0x10000 + stroke.scan
                                    : (letter ? one[0] | 0x20 : static_cast<int>(stroke.unicode));
    const key_lookup found = look_up_key(name, held_modifier(stroke.shifts, character));
    return {found.known, id, found.word};
}
