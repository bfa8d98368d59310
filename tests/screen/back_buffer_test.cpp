// Drawing into the back buffer: clear_buffer, draw_sprite and put_pixel, and the sprite image.
#include <gtest/gtest.h>
#include <string.h>

#include "machine/pc.h"
#include "screen/screen.h"
#include "tests/frames.h"

namespace {

uint8_t at(int x, int y) { return back_buffer[y * 320 + x]; }

}  // namespace

TEST(clear_buffer, fills_every_byte) {
    for (const int color : {0, 255, 0x5A}) {
        memset(back_buffer, ~color, sizeof back_buffer);
        clear_buffer(static_cast<uint8_t>(color));
        for (const uint8_t b : back_buffer) ASSERT_EQ(b, color);
    }
}

// The string store puts the value's bytes, low byte first, in every cell it covers and nowhere
// else, for fills of one byte repeated and for any other pattern, at any alignment.
TEST(store_dwords, fills_exactly_the_cells_it_covers) {
    const struct {
        uint32_t value;
        uint16_t dwords;
        size_t offset;  // from an aligned start
    } cases[] = {
        {0x5A5A5A5A, 16000, 0}, {0x04030201, 16000, 0}, {0x04030201, 16000, 1},
        {0xFF00FF00, 3, 2},     {0x12345678, 1, 3},     {0x12345678, 0, 0},
        {0x00000001, 5, 0},     {0x89ABCDEF, 4097, 1},
    };
    constexpr size_t guard = 8;
    for (const auto& c : cases) {
        alignas(4) static uint8_t cells[guard + 4 + 64000 + guard];
        memset(cells, 0xEE, sizeof cells);
        uint8_t* to = cells + guard + c.offset;
        store_dwords(to, c.value, c.dwords);
        const uint8_t bytes[4] = {static_cast<uint8_t>(c.value), static_cast<uint8_t>(c.value >> 8),
                                  static_cast<uint8_t>(c.value >> 16),
                                  static_cast<uint8_t>(c.value >> 24)};
        const size_t end = size_t{c.dwords} * 4;
        for (size_t i = 0; i < end; ++i) {
            ASSERT_EQ(to[i], bytes[i % 4]) << std::hex << c.value << " at byte " << std::dec << i;
        }
        for (uint8_t* p = cells; p < to; ++p)
            ASSERT_EQ(*p, 0xEE) << "before, " << std::hex << c.value;
        for (uint8_t* p = to + end; p < cells + sizeof cells; ++p) {
            ASSERT_EQ(*p, 0xEE) << "after, " << std::hex << c.value;
        }
    }
}

TEST(sprite_image, matches_the_picture) {
    EXPECT_EQ(0, memcmp(sprite_image, sprite_rows, sizeof sprite_image));
}

// Whole frames for the start position, the four edges, runs past either side of a row, and
// positions whose rows leave the buffer or wrap round the 16-bit pixel index.
TEST(draw_sprite, whole_frames_follow_the_linear_rule) {
    const struct {
        int x, y;
    } positions[] = {
        {10, 10},   {0, 0},      {312, 0},         {0, 193},   {312, 193},     {316, 10},
        {-1, 10},   {-8, 10},    {320, 10},        {10, -1},   {10, -7},       {10, 194},
        {10, 199},  {0, 200},    {-1, 0},          {319, 199}, {32767, 0},     {-32768, 0},
        {0, 32767}, {0, -32768}, {-32768, -32768}, {205, 204}, {32767, 32767},
    };
    for (const auto& p : positions) {
        clear_buffer(1);
        draw_sprite(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
        const auto expected = expected_frame(1, p.x, p.y);
        const auto diff = first_difference(expected, back_buffer);
        EXPECT_EQ(diff, std::make_pair(-1, -1)) << "sprite at (" << p.x << ", " << p.y << ")";
    }
}

// The rule's consequences, spelled out pixel by pixel.
TEST(draw_sprite, edge_placements) {
    clear_buffer(9);
    draw_sprite(0, 0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t want = (x < 8 && y < 7) ? sprite_rows[y][x] : 9;
            ASSERT_EQ(at(x, y), want) << x << ", " << y;
        }
    }
    EXPECT_EQ(at(0, 0), 0) << "index 0 in the sprite is black, not the background";

    clear_buffer(9);
    draw_sprite(10, 10);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(at(10 + c, 10), sprite_rows[0][c]);
        EXPECT_EQ(at(10 + c, 16), sprite_rows[6][c]);
    }

    clear_buffer(9);
    draw_sprite(312, 193);
    EXPECT_EQ(back_buffer[63999], sprite_rows[6][7]);
    EXPECT_EQ(at(312, 193), sprite_rows[0][0]);

    clear_buffer(9);
    draw_sprite(316, 10);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(at(316 + c, 10 + r), sprite_rows[r][c]);
        for (int c = 4; c < 8; ++c) EXPECT_EQ(at(c - 4, 11 + r), sprite_rows[r][c]);
    }

    clear_buffer(9);
    draw_sprite(-1, 10);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(at(319, 9 + r), sprite_rows[r][0]);
        for (int c = 1; c < 8; ++c) EXPECT_EQ(at(c - 1, 10 + r), sprite_rows[r][c]);
    }
}

// Every one of the 65,536 start indices: each byte inside the buffer lands where the rule puts
// it and nothing else changes. Under AddressSanitizer this also proves no write leaves the buffer.
TEST(draw_sprite, every_start_index_stays_inside_the_buffer) {
    constexpr uint8_t untouched = 0xEE;  // not a sprite colour
    static uint8_t clean[sizeof back_buffer];
    memset(clean, untouched, sizeof clean);
    memcpy(back_buffer, clean, sizeof back_buffer);
    for (long start = 0; start < 65536; ++start) {
        // With y = 0 the start index is x itself, read as 16 bits.
        draw_sprite(static_cast<int16_t>(static_cast<uint16_t>(start)), 0);
        for (long r = 0; r < 7; ++r) {
            for (long c = 0; c < 8; ++c) {
                const long p = (start + 320 * r + c) % 65536;
                if (p >= 64000) continue;
                ASSERT_EQ(back_buffer[p], sprite_rows[r][c]) << "start " << start;
                back_buffer[p] = untouched;
            }
        }
        ASSERT_EQ(memcmp(back_buffer, clean, sizeof clean), 0) << "stray write, start " << start;
    }
}

TEST(put_pixel, index_rule_and_dropped_pixels) {
    const struct {
        int x, y;
        long index;  // -1: outside the buffer, dropped
    } cases[] = {
        {0, 0, 0},    {319, 199, 63999}, {-1, 1, 319},      {320, 0, 320},    {-1, 0, -1},
        {0, 200, -1}, {0, -1, -1},       {-32768, 102, -1}, {64, 199, 63744},
    };
    for (const auto& p : cases) {
        clear_buffer(0);
        put_pixel(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), 42);
        long changed = -1;
        int count = 0;
        for (long i = 0; i < 64000; ++i) {
            if (back_buffer[i] != 0) changed = i, ++count;
        }
        EXPECT_LE(count, 1);
        EXPECT_EQ(changed, p.index) << "(" << p.x << ", " << p.y << ")";
    }
}
