// Keystrokes as UEFI's Simple Text Input Ex gives them, as the PC keyboard's key words.
#include "uefi/key_map.h"

#include <gtest/gtest.h>

namespace {

// The shift state's top bit says that its other bits mean something. A state without it is to be
// ignored, so the case that sets left_ctrl alone still expects the plain up key, 0x4800.
constexpr uint32_t valid = 0x80000000, left_shift = 0x2, left_ctrl = 0x8, right_alt = 0x10;

// A stroke is scan code, character, shift state. A key with a character has scan code 0, and an
// arrow or function key has character 0.
struct stroke_case {
    const char* what;
    firmware_stroke stroke;
    bool known;
    // The high byte is the PC scan code, the low byte the character: 0x2064 is key 0x20 with 'd'
    // (0x64).
    uint16_t word;  // 0: none delivered
};

const stroke_case cases[] = {
    {"d", {0, u'd', 0}, true, 0x2064},
    {"D as the firmware gives it with Shift", {0, u'D', valid | left_shift}, true, 0x2044},
    {"c", {0, u'c', valid}, true, 0x2E63},
    {"b", {0, u'b', 0}, true, 0x3062},
    {"$", {0, u'$', valid | left_shift}, true, 0x0524},
    {"space", {0, u' ', 0}, true, 0x3920},
    {"enter", {0, u'\r', 0}, true, 0x1C0D},
    {"backspace", {0, u'\b', 0}, true, 0x0E08},
    {"tab", {0, u'\t', 0}, true, 0x0F09},
    {"shift+tab", {0, u'\t', valid | left_shift}, true, 0x0F00},
    {"ctrl+c as a letter with Ctrl", {0, u'c', valid | left_ctrl}, true, 0x2E03},
    {"ctrl+c as its control character", {0, 3, 0}, true, 0x2E03},
    {"alt+x", {0, u'x', valid | right_alt}, true, 0x2D00},
    {"up", {0x01, 0, 0}, true, 0x4800},
    {"left", {0x04, 0, 0}, true, 0x4B00},
    {"ctrl+right", {0x03, 0, valid | left_ctrl}, true, 0x7400},
    {"f1", {0x0B, 0, 0}, true, 0x3B00},
    {"f12, which the read function drops", {0x16, 0, 0}, true, 0},
    {"esc", {0x17, 0, 0}, true, 0x011B},
    {"shift state not valid: ignored", {0x01, 0, left_ctrl}, true, 0x4800},
    {"a scan code UEFI has and the PC keyboard not (volume up)", {0x80, 0, 0}, false, 0},
    {"a character beyond ASCII", {0, u'é', 0}, false, 0},
    {"nothing", {0, 0, 0}, false, 0},
};

TEST(uefi_key_map, strokes_give_the_pc_keyboards_words) {
    for (const stroke_case& c : cases) {
        const mapped_key k = map_stroke(c.stroke);
        EXPECT_EQ(k.known, c.known) << c.what;
        // An empty word and a word of 0 look alike here. What tells f12 from an unmapped key is
        // known: true for f12, false for volume up.
        EXPECT_EQ(k.word.value_or(0), c.word) << c.what;
    }
}

TEST(uefi_key_map, a_letter_is_one_key_in_either_case_and_keys_differ) {
    EXPECT_EQ(map_stroke({0, u'd', 0}).id, map_stroke({0, u'D', valid | left_shift}).id);
    EXPECT_NE(map_stroke({0, u'd', 0}).id, map_stroke({0, u'a', 0}).id);
    // Scan code 1 (up) and character 1 (Ctrl+A) are the same number in different fields, so an id
    // made from the bare number would confuse the two keys.
    EXPECT_NE(map_stroke({0x01, 0, 0}).id, map_stroke({0, 1, 0}).id);
}

}  // namespace
