// The VGA model: its frame timing, the retrace bit and what a mode set does.
#include "machine/virtual/vga.h"

#include <gtest/gtest.h>

#include "machine/pc.h"
#include "tests/test_machine.h"

namespace {

// Checks the retrace timing as a function of the tick count alone, then what a mode set does to
// one display's memory and palette. The timing tests count in these two units, so the edges they
// expect follow the model's own line and frame lengths.
constexpr ticks line = ticks_per_line;
constexpr ticks frame = ticks_per_frame;

}  // namespace

TEST(vga_timing, mode_13h_frame) {
    EXPECT_EQ(frame * 1000 / ticks_per_us, 14268123);  // 14,268.1 us, in nanoseconds
    EXPECT_EQ(5 * frame / ticks_per_us, 71340);        // one pass of the demo
    // Tenths of a microsecond, cut off and not rounded, hence 635 for 63.6.
    EXPECT_EQ(2 * line * 10 / ticks_per_us, 635);      // the retrace, 63.6 us
}

TEST(vga_timing, retrace_bit_and_edges) {
    // Each state includes its first tick and excludes its end. The next edge is strictly later
    // than the time asked: at exactly 412 lines it is already 414.
    const struct {
        ticks t;
        uint8_t status;
        ticks next_edge;
    } cases[] = {
        {0, 0x00, 412 * line},
        {412 * line - 1, 0x00, 412 * line},
        {412 * line, 0x09, 414 * line},
        {413 * line, 0x09, 414 * line},
        {414 * line - 1, 0x09, 414 * line},
        {414 * line, 0x00, frame + 412 * line},
        {frame - 1, 0x00, frame + 412 * line},
        {7 * frame + 413 * line, 0x09, 7 * frame + 414 * line},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vga::status_at(c.t), c.status) << c.t;
        EXPECT_EQ(vga::next_edge(c.t), c.next_edge) << c.t;
    }
}

TEST(vga, mode_set_clears_memory_and_loads_the_default_palette) {
    vga display;
    EXPECT_EQ(display.mode(), mode_text) << "DOS runs in text mode";
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // Nonzero bytes give the mode set something to clear; without them the zero check could pass
    // on untouched memory.
    display.write_memory(100, bytes, 4);
    display.set_mode(mode_13h);
    EXPECT_EQ(display.mode(), mode_13h);
    for (int i = 0; i < vga::memory_bytes; ++i) ASSERT_EQ(display.memory()[i], 0);

    const struct {
        int index;
        rgb6 color;
    } colors[] = {{0, {0, 0, 0}},           {3, {0, 0x2A, 0x2A}},
                  {4, {0x2A, 0, 0}},        {6, {0x2A, 0x15, 0}},
                  {7, {0x2A, 0x2A, 0x2A}},  {8, {0x15, 0x15, 0x15}},
                  {15, {0x3F, 0x3F, 0x3F}}, {0x20, {0, 0, 0x3F}},
                  {0x68, {0, 0, 0x1C}},     {0xF7, {0x0B, 0x0C, 0x10}},
                  {0xF8, {0, 0, 0}},        {0xFF, {0, 0, 0}}};
    for (const auto& c : colors) {
        const rgb6& got = display.colors()[c.index];
        EXPECT_EQ(got.r, c.color.r) << c.index;
        EXPECT_EQ(got.g, c.color.g) << c.index;
        EXPECT_EQ(got.b, c.color.b) << c.index;
    }
    // The full 6-bit range spreads over the full 8-bit one: 2Ah is 42, and 42 * 255 / 63 = 170,
    // where shifting left by two would give 168.
    EXPECT_EQ(dac_to_8bit(0x3F), 255);
    EXPECT_EQ(dac_to_8bit(0x2A), 170);
    EXPECT_EQ(dac_to_8bit(0x15), 85);
}
