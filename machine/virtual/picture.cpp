#include "machine/virtual/picture.h"

#include "machine/virtual/font.h"

namespace {

// The VGA blinks the cursor every 8 frames and blinking characters every 16.
constexpr ticks cursor_blink = 8 * ticks_per_frame;
constexpr ticks text_blink = 16 * ticks_per_frame;
constexpr int cursor_first_line = 13, cursor_last_line = 14;  // mode 03h's underline cursor

// A cell is 9 dots wide: the font's 8, then a ninth that repeats the eighth for the line-drawing
// codes C0h..DFh (so their lines join) and is background for every other code.
constexpr bool repeats_eighth_dot(uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// One line of a cell: its 8 font bits and the ninth dot, in the cell's colours.
void draw_cell_line(uint8_t bits, bool ninth, uint8_t fg, uint8_t bg, uint8_t* pixel) {
    for (int x = 0; x < 8; ++x) pixel[x] = (bits << x & 0x80) ? fg : bg;
    pixel[8] = ninth ? fg : bg;
}

void draw_text(const vga& display, ticks t, indexed_image& image) {
    image.width = text_picture_width;
    image.height = text_picture_height;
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
            const uint8_t code = static_cast<uint8_t>(cell);
            for (int line = 0; line < text_cell_height; ++line) {
                uint8_t bits = shown ? font_8x16[code][line] : 0;
                bool ninth = repeats_eighth_dot(code) && (bits & 1);
                // The cursor covers all nine dots of its lines.
                if (cursor && line >= cursor_first_line && line <= cursor_last_line) {
                    bits = 0xFF;
                    ninth = true;
                }
                draw_cell_line(
                    bits, ninth, fg, bg,
                    &image.pixels[static_cast<size_t>(row * text_cell_height + line) * image.width +
                                  column * text_cell_width]);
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
