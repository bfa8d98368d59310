// What the display shows: the text screen drawn in the 8 x 16 font, with its blinking.
#include "machine/virtual/picture.h"

#include <gtest/gtest.h>

#include "machine/virtual/font.h"
#include "machine/virtual/vga.h"

TEST(picture, text_mode_in_the_8x16_font_with_a_blinking_cursor) {
    vga display;
    display.cell(0, 0) = 0x1E00 | 'A';  // yellow on blue
    display.cell(0, 1) = 0x8700 | 'B';  // blinking grey on black
    display.cursor = {2, 3};
    const struct {
        ticks at;
        bool cursor, blink;
    } times[] = {
        {0, true, true},
        {8 * ticks_per_frame, false, true},
        {16 * ticks_per_frame, true, false},
    };
    for (const auto& t : times) {
        const indexed_image image = capture(display, t.at);
        ASSERT_EQ(image.width, 720);
        ASSERT_EQ(image.height, 400);
        auto pixel = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * 720 + x]; };
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool a = font_8x16['A'][y] << x & 0x80;
                ASSERT_EQ(pixel(x, y), a ? 0x0E : 0x01) << x << "," << y;
                const bool b = t.blink && (font_8x16['B'][y] << x & 0x80);
                ASSERT_EQ(pixel(9 + x, y), b ? 7 : 0) << x << "," << y;
            }
            ASSERT_EQ(pixel(8, y), 0x01) << "the ninth dot of A, background";
        }
        // The cursor: lines 13 and 14 of its cell, all nine dots, in the cell's foreground colour.
        for (const int x : {0, 4, 8}) {
            EXPECT_EQ(pixel(3 * 9 + x, 2 * 16 + 13), t.cursor ? 7 : 0) << t.at;
            EXPECT_EQ(pixel(3 * 9 + x, 2 * 16 + 12), 0);
        }
        EXPECT_EQ(image.colors[1].b, 0x2A) << "the text colours are the palette's first 16";
    }
}

// The ninth dot of a cell repeats the eighth for the line-drawing codes C0h..DFh only, as a VGA
// shows them: their lines join, those of B0h..BFh and every other code's do not.
TEST(picture, the_ninth_dot_repeats_the_eighth_for_codes_c0_to_df) {
    const struct {
        uint8_t code;
        bool repeats;
    } cases[] = {
        {0xC4, true},  {0xC0, true},  {0xDB, true},  {0xDF, true},  {0xC5, true},
        {0xB0, false}, {0xB1, false}, {0xB2, false}, {0x5F, false}, {0xF1, false},
    };
    for (const auto& c : cases) {
        vga display;
        display.cell(1, 79) = static_cast<uint16_t>(0x4A00 | c.code);  // green on red
        display.cursor = {0, 0};
        const indexed_image image = capture(display, 8 * ticks_per_frame);  // cursor off
        bool some_eighth = false;
        for (int y = 0; y < 16; ++y) {
            const size_t line = static_cast<size_t>(16 + y) * 720 + 79 * 9;
            const bool eighth = font_8x16[c.code][y] & 1;
            some_eighth |= eighth;
            ASSERT_EQ(image.pixels[line + 7], eighth ? 0x0A : 0x04) << int{c.code} << " " << y;
            ASSERT_EQ(image.pixels[line + 8], c.repeats && eighth ? 0x0A : 0x04)
                << int{c.code} << " " << y;
        }
        EXPECT_TRUE(some_eighth) << "code " << int{c.code} << " shows nothing in its eighth column";
    }
}

// A front-end that keeps one image: each mode's picture, the same as capture() returns, drawn
// into the buffer it already has.
TEST(picture, capture_into_an_image_reuses_its_buffer) {
    vga display;
    display.cell(0, 0) = 0x1E00 | 'A';
    indexed_image image;
    capture(display, 0, image);
    const uint8_t* buffer = image.pixels.data();
    display.set_mode(0x13);
    display.write_memory(100, reinterpret_cast<const uint8_t*>("\x05\x06"), 2);
    for (const ticks at : {ticks{0}, 9 * ticks_per_frame}) {
        capture(display, at, image);
        const indexed_image fresh = capture(display, at);
        EXPECT_EQ(image.width, fresh.width);
        EXPECT_EQ(image.height, fresh.height);
        EXPECT_EQ(image.pixels, fresh.pixels);
        EXPECT_EQ(image.pixels.data(), buffer) << "no new buffer for a picture that fits";
    }
    display.set_mode(0x03);
    capture(display, 0, image);
    EXPECT_EQ(image.pixels, capture(display, 0).pixels);
    EXPECT_EQ(image.pixels.data(), buffer);
}
