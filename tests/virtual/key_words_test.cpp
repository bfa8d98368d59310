// The key words the virtual keyboard gives for named keys, as the BIOS would read them.
#include "machine/virtual/key_words.h"

#include <gtest/gtest.h>

#include <optional>

// Looks up key names and checks two separate answers: whether the name is a key at all, and which
// word it gives, if any. The word holds the scan code in its high byte and the character in its
// low byte. The first test covers modifiers and rejected names, the second how NumLock changes the
// keypad.
TEST(key_words, as_the_bios_reads_them) {
    // For a letter a modifier changes only the low byte: d gives 2064h, with Ctrl 2004h, with Alt
    // 2000h. Alt with a digit changes the high byte too: 1 goes from 0231h to 7800h.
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
        // Must hold before the word is dereferenced below.
        ASSERT_TRUE(key.word.has_value()) << c.name;
        EXPECT_EQ(*key.word, c.word) << c.name;
    }
    // Known keys the read function delivers nothing for, and names that are no key.
    for (const char* name : {"f11", "f12", "ctrl+up", "alt+tab"}) {
        EXPECT_TRUE(look_up_key(name).known) << name;
        EXPECT_FALSE(look_up_key(name).word.has_value()) << name;
    }
    // Names match exactly: Space fails where space is known, f01 is not f1, and a modifier needs a
    // key after it.
    for (const char* name : {"", "dd", "f0", "f13", "f01", "ctrl+", "meta+d", "Space", "shift+"}) {
        EXPECT_FALSE(look_up_key(name).known) << name;
    }
}

TEST(key_words, keypad_keys_with_numlock_off_and_on) {
    // NumLock keeps a digit key's scan code and adds the character: kp1 goes from 4F00h, the same
    // word as end, to 4F31h.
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
            // Compares the optionals themselves, so kp5 with NumLock off must give no word while
            // still being known.
            EXPECT_EQ(key.word, numlock ? c.on : c.off) << c.name << (numlock ? " on" : " off");
        }
    }
    EXPECT_FALSE(look_up_key("kp10").known);
    EXPECT_FALSE(look_up_key("kp").known);
}
