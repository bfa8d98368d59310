/*
 * Puts one byte at a time on the virtual display, in text cells or as mode 13h pixels. Control
 * codes only move the cursor; other bytes are drawn first and then advance it, wrapping through
 * the same line feed that LF uses. That line feed scrolls on the last row, so the cursor stays
 * within the screen between calls.
 */
#include "machine/virtual/teletype.h"

#include <string.h>

#include "machine/virtual/font.h"

namespace {

constexpr int cell_pixels = 8;  // mode 13h's characters are 8 x 8
constexpr int graphics_columns = vga::graphics_width / cell_pixels;
constexpr int row_bytes = vga::graphics_width * cell_pixels;  // one row of characters

void scroll_up(vga& display) {
    if (display.graphics()) {
        uint8_t* pixels = display.memory();
        // Source and destination overlap by all but one character row, so this needs memmove, not
        // memcpy.
        memmove(pixels, pixels + row_bytes, vga::graphics_bytes - row_bytes);
        memset(pixels + vga::graphics_bytes - row_bytes, 0, row_bytes);
        return;
    }
    // The new line takes the attribute at the cursor, as the BIOS's scroll does.
    const uint16_t fill = static_cast<uint16_t>(
        (display.cell(display.cursor.row, display.cursor.column) & 0xFF00) | ' ');
    for (int row = 1; row < vga::text_rows; ++row) {
        for (int column = 0; column < vga::text_columns; ++column) {
            display.cell(row - 1, column) = display.cell(row, column);
        }
    }
    for (int column = 0; column < vga::text_columns; ++column) {
        display.cell(vga::text_rows - 1, column) = fill;
    }
}

void line_feed(vga& display) {
    if (display.cursor.row < vga::text_rows - 1) {
        ++display.cursor.row;
    } else {
        scroll_up(display);
    }
}

void draw(vga& display, uint8_t c, uint8_t color) {
    const cursor_position at = display.cursor;
    if (!display.graphics()) {
        uint16_t& cell = display.cell(at.row, at.column);
        cell = static_cast<uint16_t>((cell & 0xFF00) | c);
        return;
    }
    // Row 1, column 2 starts at byte 1 * 2560 + 2 * 8 = 2576.
    uint8_t* pixel = display.memory() + at.row * row_bytes + at.column * cell_pixels;
    for (const uint8_t bits : font_8x8[c]) {
        // Bit 7 is the leftmost pixel; the shift binds before the mask.
        for (int x = 0; x < cell_pixels; ++x) pixel[x] = (bits << x & 0x80) ? color : 0;
        pixel += vga::graphics_width;
    }
}

}  // namespace

void teletype(vga& display, uint8_t c, uint8_t color) {
    // Cells, pixels and cursor are changed directly below, which leaves the version alone, so it
    // is raised here.
    display.touch();
    cursor_position& cursor = display.cursor;
    switch (c) {
        case '\a':
            return;
        case '\b':
            if (cursor.column > 0) --cursor.column;
            return;
        case '\r':
            cursor.column = 0;
            return;
        case '\n':
            line_feed(display);
            return;
        default:
            break;
    }
    draw(display, c, color);
    if (++cursor.column == (display.graphics() ? graphics_columns : vga::text_columns)) {
        cursor.column = 0;
        line_feed(display);
    }
}
