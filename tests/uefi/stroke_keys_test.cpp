// Keystrokes without releases as held keys: the keyboard's own repeats while the firmware
// repeats the key, none once it has stopped.
#include "uefi/stroke_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr ticks ms = ticks_per_ms;
constexpr uint16_t d_word = 0x2064, a_word = 0x1E61;

struct hold_case {
    const char* what;
    std::vector<std::pair<ticks, int>> strokes;  // when, which key ('d' or 'a')
    ticks until;
    std::vector<ticks> words_at;  // when each word reached the buffer, in ms
};

// When each word reached the buffer, in ms: time goes on in 1 ms steps, the strokes due first.
std::vector<ticks> run(const hold_case& c, std::string& keys_seen) {
    keyboard keys;
    stroke_keys strokes(keys);
    std::vector<ticks> at;
    size_t next = 0;
    for (ticks t = 0; t <= c.until; t += ms) {
        for (; next < c.strokes.size() && c.strokes[next].first <= t; ++next) {
            const int key = c.strokes[next].second;
            strokes.stroke(key, key == 'd' ? d_word : a_word, t);
        }
        strokes.deliver(t);
        while (!keys.empty()) {
            keys_seen += keys.buffer.pop() == d_word ? 'd' : 'a';
            at.push_back(t / ms);
        }
    }
    return at;
}

// The firmware's repeats of a key held from 0: its first at first_ms, then every every_ms, up
// to up_ms.
std::vector<std::pair<ticks, int>> held(int first_ms, int every_ms, int up_ms, int key = 'd') {
    std::vector<std::pair<ticks, int>> s = {{0, key}};
    for (int t = first_ms; t < up_ms; t += every_ms) s.push_back({t * ms, key});
    return s;
}

const hold_case cases[] = {
    {"a tap: one word", {{0, 'd'}}, 2000 * ms, {0}},
    {"two taps 600 ms apart: two words", {{0, 'd'}, {600 * ms, 'd'}}, 2000 * ms, {0, 600}},
    {"held with USB's repeat (500 ms, then 32 ms): the PC's 500 ms, then 10.9 a second",
     held(500, 32, 1000),
     2000 * ms,
     {0, 500, 592, 684, 776, 867, 959, 1051}},
    {"held with a repeat that starts early (250 ms, then 32 ms): the same",
     held(250, 32, 1000),
     2000 * ms,
     {0, 500, 592, 684, 776, 867, 959, 1051}},
    {"held with a first repeat 20 ms late: it stands for the PC's, the rest a period on",
     held(520, 32, 1000),
     2000 * ms,
     {0, 520, 612, 704, 796, 887, 979}},
    {"another key while one is held: the new one repeats, the old one stops",
     {{0, 'd'}, {300 * ms, 'a'}, {800 * ms, 'a'}, {832 * ms, 'a'}},
     1200 * ms,
     {0, 300, 800, 892}},
};

TEST(uefi_stroke_keys, firmware_strokes_repeat_as_a_pc_keyboard) {
    for (const hold_case& c : cases) {
        std::string seen;
        EXPECT_EQ(run(c, seen), c.words_at) << c.what;
    }
}

}  // namespace
