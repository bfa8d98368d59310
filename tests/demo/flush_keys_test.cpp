// The demo's key reading: key_pressed, get_key and flush_keys on the BIOS keyboard buffer.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "demo/demo.h"
#include "tests/test_machine.h"

namespace {

void press(virtual_pc& pc, std::initializer_list<const char*> names) {
    for (const char* name : names) pc.press_key(key_word(name));
}

// What the loop does once a pass: the newest waiting key, or none.
std::optional<uint16_t> sample_keys() {
    if (!key_pressed()) return {};
    return flush_keys(get_key());
}

}  // namespace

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
    for (const auto& c : cases) {
        press(m.pc, c.waiting);
        EXPECT_EQ(sample_keys(), key_word(c.wins));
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
    for (int i = 0; i < 20; ++i) m.pc.press_key(static_cast<uint16_t>(0x1E61 + i));
    EXPECT_EQ(sample_keys(), 0x1E61 + 14);
    EXPECT_TRUE(m.pc.keys.empty());
}
