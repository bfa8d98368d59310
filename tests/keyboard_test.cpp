/*
 * Follows a key from its name to its effect on the demo: look_up_key turns a name into a 16-bit
 * word, the virtual PC's buffer holds up to fifteen of them, flush_keys drains it to the newest,
 * and apply_key moves the sprite or steps the background colour. The keyboard functions work on
 * the current machine, so a test_machine must be alive while sample_keys runs. The sprite position
 * and colour are globals that outlive a test, so the apply_key tests reset them before counting
 * steps.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "demo/demo.h"
#include "machine/virtual/key_words.h"
#include "tests/test_machine.h"

namespace {

// The name must be one that gives a word: for "f11" or an unknown name the optional is empty and
// must not be dereferenced.
uint16_t word(const char* name) { return *look_up_key(name).word; }

// The keys queue in list order, so the last name is the newest key waiting.
void press(virtual_pc& pc, std::initializer_list<const char*> names) {
    for (const char* name : names) pc.press_key(word(name));
}

// What the loop does once a pass: the newest waiting key, or none.
std::optional<uint16_t> sample_keys() {
    // Asked first, so that get_key is called only with a key waiting.
    if (!key_pressed()) return {};
    // get_key takes the oldest key and flush_keys falls back on it. With "b", "d" waiting, "b" is
    // taken and "d" replaces it; with "c" alone nothing is left to replace it, so "c" comes back.
    return flush_keys(get_key());
}

void reset_scene() {
    sprite_x = 10;
    sprite_y = 10;
    bg_color = 0;
}

}  // namespace

TEST(key_words, as_the_bios_reads_them) {
    // The high byte is the scan code, the low byte the character. "d" is 20h and 64h; Ctrl keeps
    // the scan code and gives 04h, Alt gives character 0. A capital letter stands for the shifted
    // key, so "D" equals "shift+d", yet "ctrl+D" equals "ctrl+d".
    const struct {
        const char* name;
        uint16_t word;
    } cases[] = {
        {"d", 0x2064},        {"D", 0x2044},         {"shift+d", 0x2044},    {"ctrl+d", 0x2004},
        {"alt+d", 0x2000},    {"ctrl+D", 0x2004},    {"a", 0x1E61},          {"b", 0x3062},
        {"c", 0x2E63},        {"w", 0x1177},         {"x", 0x2D78},          {"1", 0x0231},
        {"$", 0x0524},        {"#", 0x0423},         {"shift+1", 0x0221},    {"alt+1", 0x7800},
        {"alt+0", 0x8100},    {"space", 0x3920},     {"enter", 0x1C0D},      {"esc", 0x011B},
        {"tab", 0x0F09},      {"shift+tab", 0x0F00}, {"backspace", 0x0E08},  {"up", 0x4800},
        {"left", 0x4B00},     {"right", 0x4D00},     {"down", 0x5000},       {"home", 0x4700},
        {"end", 0x4F00},      {"pgup", 0x4900},      {"pgdn", 0x5100},       {"ins", 0x5200},
        {"del", 0x5300},      {"f1", 0x3B00},        {"f10", 0x4400},        {"shift+f1", 0x5400},
        {"ctrl+f10", 0x6700}, {"alt+f2", 0x6900},    {"ctrl+right", 0x7400},
    };
    for (const auto& c : cases) {
        const key_lookup key = look_up_key(c.name);
        ASSERT_TRUE(key.known) << c.name;
        // Must stop the test on failure, since the next line dereferences the word.
        ASSERT_TRUE(key.word.has_value()) << c.name;
        EXPECT_EQ(*key.word, c.word) << c.name;
    }
    // Known keys the read function delivers nothing for, and names that are no key.
    for (const char* name : {"f11", "f12", "ctrl+up", "alt+tab"}) {
        EXPECT_TRUE(look_up_key(name).known) << name;
        EXPECT_FALSE(look_up_key(name).word.has_value()) << name;
    }
    // Names are matched exactly: "Space" fails for its capital, "f01" for its leading zero, and a
    // modifier needs a key after it.
    for (const char* name : {"", "dd", "f0", "f13", "f01", "ctrl+", "meta+d", "Space", "shift+"}) {
        EXPECT_FALSE(look_up_key(name).known) << name;
    }
}

TEST(keyboard_buffer, holds_fifteen_and_loses_the_rest) {
    keyboard_buffer buffer;
    // push tells whether the key was stored: 16 to 20 are refused, and the pops below show that
    // the first fifteen stay intact and in order.
    for (uint16_t k = 1; k <= 20; ++k) EXPECT_EQ(buffer.push(k), k <= 15) << k;
    EXPECT_EQ(buffer.size(), 15);
    for (uint16_t k = 1; k <= 15; ++k) EXPECT_EQ(buffer.pop(), k);
    EXPECT_TRUE(buffer.empty());
    // Space frees up again once read, and the ring wraps.
    for (uint16_t k = 100; k < 130; ++k) {
        // Thirty push and pop pairs are twice the fifteen keys held, enough to carry the positions
        // past the ring's end.
        ASSERT_TRUE(buffer.push(k));
        ASSERT_EQ(buffer.pop(), k);
    }
}

TEST(flush_keys, newest_waiting_key_wins_and_the_buffer_is_emptied) {
    test_machine m;
    const struct {
        std::initializer_list<const char*> waiting;
        const char* wins;
    } cases[] = {
        {{"d", "d", "a"}, "a"},
        {{"b", "d"}, "d"},
        {{"c"}, "c"},
        {{"x", "right", "f1"}, "f1"},
    };
    // One machine serves all cases, which works because each case leaves the buffer empty for the
    // next.
    for (const auto& c : cases) {
        press(m.pc, c.waiting);
        EXPECT_EQ(sample_keys(), word(c.wins));
        EXPECT_TRUE(m.pc.keys.empty());
        EXPECT_FALSE(key_pressed());
    }
    EXPECT_EQ(sample_keys(), std::nullopt);
    EXPECT_EQ(flush_keys(0x1234), 0x1234) << "with nothing waiting, the key given comes back";
}

TEST(flush_keys, a_flood_keeps_the_fifteenth_key) {
    // Twenty keys in one pass: the BIOS kept the first fifteen and dropped the rest, so the
    // newest key the loop sees is the fifteenth.
    test_machine m;
    // The words are all different, so the result tells which key won: the fifteenth is 1E61h + 14
    // = 1E6Fh, while the twentieth would be 1E74h.
    for (int i = 0; i < 20; ++i) m.pc.press_key(static_cast<uint16_t>(0x1E61 + i));
    EXPECT_EQ(sample_keys(), 0x1E61 + 14);
    EXPECT_TRUE(m.pc.keys.empty());
}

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
        // Without a reset per case the steps would add up and the offsets from 10 would not hold.
        reset_scene();
        EXPECT_EQ(apply_key(word(c.key)), c.quits) << c.key;
        EXPECT_EQ(sprite_x, 10 + c.dx) << c.key;
        EXPECT_EQ(sprite_y, 10 + c.dy) << c.key;
        EXPECT_EQ(bg_color, c.dcolor) << c.key;
    }
    // Only the character code counts: a "d" with any scan code moves the sprite.
    reset_scene();
    apply_key(0xFF64);
    EXPECT_EQ(sprite_x, 11);
}

TEST(apply_key, wraps_in_sixteen_and_eight_bits) {
    reset_scene();
    // The check comes before the step, so each value from 0 to 255 is seen once; the last step
    // takes 255 to 0.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(bg_color, i);
        apply_key(word("c"));
    }
    EXPECT_EQ(bg_color, 0) << "256 steps bring the start colour back";

    // 32767 is 7FFFh, and one more gives 8000h, which reads as -32768 in 16 signed bits. The steps
    // back cross the same edge the other way.
    sprite_x = 32767;
    sprite_y = 32767;
    apply_key(word("d"));
    apply_key(word("x"));
    EXPECT_EQ(sprite_x, -32768);
    EXPECT_EQ(sprite_y, -32768);
    apply_key(word("a"));
    apply_key(word("w"));
    EXPECT_EQ(sprite_x, 32767);
    EXPECT_EQ(sprite_y, 32767);
    reset_scene();
}

TEST(virtual_pc, each_switch_on_starts_the_program_as_loaded) {
    // The first run moves and recolours the scene; the second, in the same process, must still
    // start at (10, 10) on colour 0, as a freshly loaded program does.
    for (const bool first : {true, false}) {
        test_machine m(run_demo);
        // No quit key is pressed, so the run ends when the demo waits past 200 ms: run_until
        // throws power_off{124}, and run() returns that code.
        m.clock.limit = 200 * ticks_per_ms;
        if (first) m.pc.press_key(word("c"));
        EXPECT_EQ(m.pc.run(), 124);
        EXPECT_EQ(bg_color, first ? 1 : 0);
        EXPECT_EQ(sprite_x, 10);
        EXPECT_EQ(sprite_y, 10);
        // The sprite at (10, 10) does not reach the first pixel, so this byte is the background
        // colour.
        EXPECT_EQ(m.pc.display.memory()[0], first ? 1 : 0) << "the frame shown";
    }
}

TEST(key_words, keypad_keys_with_numlock_off_and_on) {
    // NumLock changes the character, not the scan code: "kp1" is 4Fh with 0 when off, as End, and
    // 4Fh with "1" (31h) when on. "kp5" gives nothing when off, and the operator keys and Enter
    // ignore the state.
    const struct {
        const char* name;
        std::optional<uint16_t> off, on;
    } cases[] = {
        {"kp0", 0x5200, 0x5230},
        {"kp1", 0x4F00, 0x4F31},
        {"kp2", 0x5000, 0x5032},
        {"kp3", 0x5100, 0x5133},
        {"kp4", 0x4B00, 0x4B34},
        {"kp5", std::nullopt, 0x4C35},
        {"kp6", 0x4D00, 0x4D36},
        {"kp7", 0x4700, 0x4737},
        {"kp8", 0x4800, 0x4838},
        {"kp9", 0x4900, 0x4939},
        {"kp.", 0x5300, 0x532E},
        {"kpenter", 0x1C0D, 0x1C0D},
        {"kp/", 0x352F, 0x352F},
        {"kp*", 0x372A, 0x372A},
        {"kp-", 0x4A2D, 0x4A2D},
        {"kp+", 0x4E2B, 0x4E2B},
        {"shift+kp1", 0x4F31, 0x4F00},  // Shift turns NumLock round
        {"ctrl+kp1", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        for (const bool numlock : {false, true}) {
            const key_lookup key = look_up_key(c.name, numlock);
            EXPECT_TRUE(key.known) << c.name;
            // Compares optionals, so a key that gives no word must match nullopt and is never
            // dereferenced.
            EXPECT_EQ(key.word, numlock ? c.on : c.off) << c.name << (numlock ? " on" : " off");
        }
    }
    EXPECT_FALSE(look_up_key("kp10").known);
    EXPECT_FALSE(look_up_key("kp").known);
}
