#include "machine/virtual/picture.h"

#include "machine/virtual/font.h"

namespace {

// The VGA blinks the cursor every 8 frames and blinking characters every 16.
constexpr ticks cursor_blink = 8 * ticks_per_frame;
constexpr ticks text_blink = 16 * ticks_per_frame;
constexpr int cursor_first_line = 13, cursor_last_line = 14;  // mode 03h's underline cursor

void draw_text(const vga& display, ticks t, indexed_image& image) {
    image.width = vga::text_columns * 8;
    image.height = vga::text_rows * 16;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    const bool blink_on = t / text_blink % 2 == 0;
    const bool cursor_on = t / cursor_blink % 2 == 0;
    for (int row = 0; row < vga::text_rows; ++row) {
        for (int column = 0; column < vga::text_columns; ++column) {
            const uint16_t cell = display.cell(row, column);
            const uint8_t attribute = static_cast<uint8_t>(cell >> 8);
            const uint8_t fg = attribute & 0x0F, bg = attribute >> 4 & 0x07;
            // Attribute bit 7 blinks the character rather than brightening the background.
            const bool shown = !(attribute & 0x80) || blink_on;
            const bool cursor =
                cursor_on && display.cursor.row == row && display.cursor.column == column;
            for (int line = 0; line < 16; ++line) {
                uint8_t bits = shown ? font_8x16[cell & 0xFF][line] : 0;
                if (cursor && line >= cursor_first_line && line <= cursor_last_line) bits = 0xFF;
                uint8_t* pixel =
                    &image.pixels[static_cast<size_t>(row * 16 + line) * image.width + column * 8];
                for (int x = 0; x < 8; ++x) pixel[x] = (bits << x & 0x80) ? fg : bg;
            }
        }
    }
}

}  // namespace

indexed_image capture(const vga& display, ticks t) {
    indexed_image image;
    capture(display, t, image);
    return image;
}

void capture(const vga& display, ticks t, indexed_image& image) {
    image.colors = display.colors();
    if (display.graphics()) {
        image.width = vga::graphics_width;
        image.height = vga::graphics_height;
        image.pixels.assign(display.memory(), display.memory() + vga::graphics_bytes);
    } else {
        draw_text(display, t, image);
    }
}
