// The kit's presenting: a picture only when the display changed, the text screen for a
// recording only when it changed, and the palette as 32-bit pixels in either byte order.
#include "machine/virtual/front/presenting.h"

#include <gtest/gtest.h>
#include <string.h>

#include "machine/virtual/front/pixels.h"

// The takes build on each other: each one that gives a picture becomes what the next is compared
// with, so their order matters.
TEST(presenting, a_picture_only_when_the_display_changed) {
    vga display;
    display.set_mode(vga::graphics_mode);
    changed_picture shown;
    const indexed_image* first = shown.take(display, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, vga::graphics_width);
    // Kept to compare addresses later: a buffer that grew for the larger text screen would move,
    // and this pointer would no longer match.
    const uint8_t* pixels = first->pixels.data();
    EXPECT_EQ(shown.take(display, ticks_per_ms), nullptr) << "nothing new";
    display.touch();
    const indexed_image* second = shown.take(display, 2 * ticks_per_ms);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pixels.data(), pixels) << "one buffer, never moved";
    shown.invalidate();
    EXPECT_NE(shown.take(display, 3 * ticks_per_ms), nullptr) << "invalidated";

    // In text mode the cursor's blink changes the picture every 8 frames.
    display.set_mode(vga::text_mode);
    ASSERT_NE(shown.take(display, 0), nullptr);
    // Frames 0 to 7 are one phase of the blink, so nothing differs from the picture taken at 0.
    // Frame 8 starts the other phase.
    EXPECT_EQ(shown.take(display, 7 * ticks_per_frame), nullptr);
    const indexed_image* text = shown.take(display, 8 * ticks_per_frame);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pixels.data(), pixels) << "room for the text screen from the start";
}

// changed also notes what it saw, so a second call with nothing in between says false. A new note
// has seen nothing and says true.
TEST(presenting, the_text_screen_is_noted_when_it_changed) {
    vga display;
    text_screen_note note;
    EXPECT_TRUE(note.changed(display));
    EXPECT_FALSE(note.changed(display));
    display.touch();
    EXPECT_TRUE(note.changed(display));
    display.set_mode(vga::graphics_mode);
    EXPECT_FALSE(note.changed(display)) << "graphics has frames of its own";
    display.set_mode(vga::text_mode);
    // Coming back to text mode counts as a change, though nothing was written to the screen.
    EXPECT_TRUE(note.changed(display));
}

// 6-bit DAC values are spread over the whole 8-bit range: 0x3F (63) becomes 255 and 0x15 (21)
// becomes 21 * 255 / 63 = 85. The fourth byte is 255 in both orders.
TEST(pixels, colours_in_the_byte_order_asked_for) {
    palette colors{};
    colors[1] = {0x3F, 0x15, 0x00};  // 255, 85, 0
    colors[2] = {0x2A, 0x00, 0x3F};  // 170, 0, 255
    const struct {
        pixel_bytes order;
        uint8_t bytes[3][4];
    } cases[] = {
        {pixel_bytes::bgrx, {{0, 0, 0, 255}, {0, 85, 255, 255}, {255, 0, 170, 255}}},
        {pixel_bytes::rgbx, {{0, 0, 0, 255}, {255, 85, 0, 255}, {170, 0, 255, 255}}},
    };
    for (const auto& c : cases) {
        indexed_image image;
        image.width = 3;
        image.height = 1;
        image.pixels = {0, 1, 2};
        image.colors = colors;
        uint32_t out[3];
        convert_pixels(image, c.order, out);
        // Compared as bytes in memory, not as 32-bit numbers, so the expected values do not depend
        // on the host's byte order.
        EXPECT_EQ(memcmp(out, c.bytes, sizeof out), 0) << static_cast<int>(c.order);
        // palette_pixels converts the palette by itself, and its entry 1 must match what
        // convert_pixels gave for a pixel of colour 1.
        uint32_t all[256];
        palette_pixels(colors, c.order, all);
        EXPECT_EQ(memcmp(&all[1], c.bytes[1], 4), 0);
    }
}
