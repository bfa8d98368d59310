// The demo's command table: what each key word does to the scene.
#include <gtest/gtest.h>

#include "demo/demo.h"
#include "tests/test_machine.h"

namespace {

// Checks apply_key by its return value, true when the key quits, and by the globals it changes.
// Those outlive a test, so the scene is put back before each table row, which makes the expected
// values plain offsets from (10, 10) and colour 0.
void reset_scene() {
    sprite_x = 10;
    sprite_y = 10;
    bg_color = 0;
}

}  // namespace

TEST(apply_key, command_table) {
    const struct {
        const char* key;
        int dx, dy, dcolor;
        bool quits;
    } cases[] = {
        {"d", 1, 0, 0, false},     {"a", -1, 0, 0, false},     {"w", 0, -1, 0, false},
        {"x", 0, 1, 0, false},     {"c", 0, 0, 1, false},      {"b", 0, 0, 0, true},
        {"D", 0, 0, 0, false},     {"ctrl+d", 0, 0, 0, false}, {"alt+d", 0, 0, 0, false},
        {"right", 0, 0, 0, false}, {"left", 0, 0, 0, false},   {"f1", 0, 0, 0, false},
        {"B", 0, 0, 0, false},     {"space", 0, 0, 0, false},  {"esc", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        reset_scene();
        EXPECT_EQ(apply_key(key_word(c.key)), c.quits) << c.key;
        EXPECT_EQ(sprite_x, 10 + c.dx) << c.key;
        EXPECT_EQ(sprite_y, 10 + c.dy) << c.key;
        EXPECT_EQ(bg_color, c.dcolor) << c.key;
    }
    // Only the character code counts: a "d" with any scan code moves the sprite.
    reset_scene();
    // The low byte 0x64 is "d"; the high byte holds the scan code.
    apply_key(0xFF64);
    EXPECT_EQ(sprite_x, 11);
}

TEST(apply_key, wraps_in_sixteen_and_eight_bits) {
    reset_scene();
    // The colour is checked before each press, so i covers 0 to 255 and the last press wraps 255
    // to 0.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(bg_color, i);
        apply_key(key_word("c"));
    }
    EXPECT_EQ(bg_color, 0) << "256 steps bring the start colour back";

    // The largest 16-bit signed value: one step on gives -32768, and one step back returns.
    sprite_x = 32767;
    sprite_y = 32767;
    apply_key(key_word("d"));
    apply_key(key_word("x"));
    EXPECT_EQ(sprite_x, -32768);
    EXPECT_EQ(sprite_y, -32768);
    apply_key(key_word("a"));
    apply_key(key_word("w"));
    EXPECT_EQ(sprite_x, 32767);
    EXPECT_EQ(sprite_y, 32767);
    reset_scene();
}
