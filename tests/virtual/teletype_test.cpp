// The BIOS teletype: the cursor, scrolling, and glyphs in text mode and in mode 13h.
#include "machine/virtual/teletype.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "machine/pc.h"
#include "machine/virtual/font.h"
#include "tests/test_machine.h"

namespace {

void type(vga& display, const std::string& bytes, uint8_t color = 7) {
    for (const char c : bytes) teletype(display, static_cast<uint8_t>(c), color);
}

}  // namespace

TEST(teletype, moves_the_cursor_as_the_bios_does) {
    const struct {
        const char* what;
        std::string bytes;
        int row, column;
        std::vector<std::string> rows;  // the first rows of the screen afterwards
    } cases[] = {
        {"plain", "abc", 0, 3, {"abc"}},
        {"CR", "abc\rX", 0, 1, {"Xbc"}},
        {"LF keeps the column", "ab\ncd", 1, 4, {"ab", "  cd"}},
        {"CR LF", "ab\r\ncd", 1, 2, {"ab", "cd"}},
        {"backspace erases nothing", "ab\bX", 0, 2, {"aX"}},
        {"backspace at the margin", "\b\bq", 0, 1, {"q"}},
        {"bell shows nothing", "a\ab", 0, 2, {"ab"}},
        {"other controls are glyphs", "\x01\t", 0, 2, {"\x01\t"}},
        {"wrap after column 79", std::string(80, 'w') + "z", 1, 1, {std::string(80, 'w'), "z"}},
        {"column 80 exactly", std::string(80, 'w'), 1, 0, {std::string(80, 'w'), ""}},
    };
    for (const auto& c : cases) {
        vga display;
        type(display, c.bytes);
        EXPECT_EQ(display.cursor.row, c.row) << c.what;
        EXPECT_EQ(display.cursor.column, c.column) << c.what;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(row_text(display, static_cast<int>(r)), c.rows[r]) << c.what << " row " << r;
        }
    }
}

TEST(teletype, scrolls_at_the_bottom_line) {
    vga display;
    for (int line = 0; line < 25; ++line) type(display, "line " + std::to_string(line) + "\r\n");
    // 25 line breaks from the top: the last one scrolled the first line away.
    EXPECT_EQ(display.cursor.row, 24);
    EXPECT_EQ(display.cursor.column, 0);
    EXPECT_EQ(row_text(display, 0), "line 1");
    EXPECT_EQ(row_text(display, 23), "line 24");
    EXPECT_EQ(row_text(display, 24), "");
    // The new line takes the attribute at the cursor.
    display.cell(24, 0) = 0x1F00 | 'q';
    type(display, "\n");
    EXPECT_EQ(display.cell(24, 5), 0x1F20);
    EXPECT_EQ(row_text(display, 23), "q");
    // Wrapping on the last row scrolls too.
    type(display, std::string(81, 'w'));
    EXPECT_EQ(display.cursor.row, 24);
    EXPECT_EQ(display.cursor.column, 1);
    EXPECT_EQ(row_text(display, 23), std::string(80, 'w'));
}

TEST(teletype, draws_8x8_glyphs_in_mode_13h) {
    vga display;
    display.set_mode(mode_13h);
    memset(display.memory(), 0x55, 64000);
    type(display, std::string(41, '*'), 14);
    // 40 cells a row: the 41st "*" is at the start of the second row of cells.
    EXPECT_EQ(display.cursor.row, 1);
    EXPECT_EQ(display.cursor.column, 1);
    for (const int cell_x : {0, 39 * 8}) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool set = font_8x8['*'][y % 8] << x & 0x80;
                const int at = y * 320 + (y < 8 ? cell_x : 0) + x;
                ASSERT_EQ(display.memory()[at], set ? 14 : 0) << cell_x << " " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(display.memory()[16 * 320], 0x55) << "below the cells written";
    // The bottom row's line feed scrolls the picture up 8 pixel rows and clears the last 8.
    display.cursor = {24, 0};
    type(display, "\n");
    EXPECT_EQ(display.memory()[0], font_8x8['*'][0] & 0x80 ? 14 : 0);
    EXPECT_EQ(display.memory()[8 * 320], 0x55);
    EXPECT_EQ(display.memory()[199 * 320 + 5], 0);
}
