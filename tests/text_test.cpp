// The kit's text routines, the BIOS teletype and the text screen of the virtual PC.
#include "machine/text.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "machine/pc.h"
#include "machine/virtual/font.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/teletype.h"
#include "tests/test_machine.h"

namespace {

// The characters of a text-mode row, as a string.
std::string row_text(const vga& display, int row) {
    std::string s;
    for (int column = 0; column < vga::text_columns; ++column) {
        // A cell holds the character in its low byte and the attribute in its high byte.
        s += static_cast<char>(display.cell(row, column) & 0xFF);
    }
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Sends bytes straight to the teletype, past the DOS layer: "$" ends nothing and a tab is not
// expanded.
void type(vga& display, const std::string& bytes, uint8_t color = 7) {
    for (const char c : bytes) teletype(display, static_cast<uint8_t>(c), color);
}

// Never returns to its caller: exit_to_dos ends the run, which is why m.pc.run() can report the
// exit code.
[[noreturn]] void exit_in_mode_13h() {
    bios_set_mode(mode_13h);
    put_char('A');
    exit_to_dos();
}

}  // namespace

TEST(text_routines, write_dos_texts_without_their_dollar) {
    const struct {
        void (*write)();
        const char* out;
    } cases[] = {
        {[] { print_text("$"); }, ""},
        {[] { print_line("$"); }, "\r\n"},
        {[] { print_newline(); }, "\r\n"},
        {[] { print_text("ab$cd$"); }, "ab"},
        {[] { print_line("line$"); }, "line\r\n"},
        {[] { print_text("\r\n\t\x01\xFF$"); }, "\r\n\t\x01\xFF"},
    };
    for (const auto& c : cases) {
        // Constructing the machine makes it the current one, which the text routines called next
        // write to.
        test_machine m;
        c.write();
        EXPECT_EQ(m.console(), c.out);
    }
    EXPECT_EQ(std::string(newline_text, 3), "\r\n$");
}

TEST(text_routines, dos_output_is_echoed_on_the_text_screen) {
    test_machine m;
    bios_set_mode(mode_text);
    print_line("one$");
    print_text("two$");
    // Goes out after "two" without a line break, so it lands in column 3 and leaves the cursor in
    // 4.
    put_char('*');
    EXPECT_EQ(row_text(m.pc.display, 0), "one");
    EXPECT_EQ(row_text(m.pc.display, 1), "two*");
    EXPECT_EQ(m.pc.display.cursor.row, 1);
    EXPECT_EQ(m.pc.display.cursor.column, 4);
    EXPECT_EQ(m.console(), "one\r\ntwo") << "put_char goes to the screen only";
}

TEST(text_routines, dos_output_shows_a_tab_as_spaces_to_the_next_multiple_of_8) {
    // Trailing spaces are cut from the expected rows, so the cases with tabs alone expect an empty
    // row and rely on the column to show the movement.
    const struct {
        const char* text;
        int column;
        const char* row;
    } cases[] = {
        {"\t$", 8, ""},
        {"a\tb$", 9, "a       b"},
        {"1234567\tx$", 9, "1234567 x"},
        {"12345678\tx$", 17, "12345678        x"},
        {"\t\t$", 16, ""},
    };
    for (const auto& c : cases) {
        test_machine m;
        bios_set_mode(mode_text);
        dos_write_string(c.text);
        EXPECT_EQ(m.pc.display.cursor.column, c.column) << c.text;
        EXPECT_EQ(row_text(m.pc.display, 0), c.row) << c.text;
        EXPECT_EQ(m.console(), std::string(c.text, strlen(c.text) - 1)) << "standard output as is";
    }
    // At column 76 of 80 the spaces run to the end of the line, and the cursor to the next.
    test_machine m;
    bios_set_mode(mode_text);
    // The 76 spaces put the cursor in column 76; the next multiple of 8 is 80, which is the first
    // column of the next row, where "*" appears.
    dos_write_string((std::string(76, ' ') + "\t*$").c_str());
    EXPECT_EQ(m.pc.display.cursor.row, 1);
    EXPECT_EQ(row_text(m.pc.display, 1), "*");
}

TEST(text_routines, a_text_without_a_dollar_stops_at_the_segment_end) {
    test_machine m;
    // Holds no "$" at all, so only the 64 KiB limit can end the output.
    std::vector<char> text(virtual_pc::segment_bytes + 100, 'x');
    testing::internal::CaptureStderr();
    dos_write_string(text.data());
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.console().size(), virtual_pc::segment_bytes);
    EXPECT_NE(warning.find("no \"$\" within 64 KiB"), std::string::npos) << warning;
}

TEST(text_routines, exit_to_dos_leaves_the_display_in_mode_13h) {
    test_machine m(exit_in_mode_13h);
    EXPECT_EQ(m.pc.run(), 0);
    // Both events carry time 0, as the program never waits.
    EXPECT_EQ(m.trace(), "0 mode 13\n0 exit 0\n") << "no mode 03";
    EXPECT_EQ(m.pc.display.mode(), mode_13h);
    // The "A" was drawn in colour 7 at the first cell.
    EXPECT_EQ(m.pc.display.memory()[0 * 320 + 2], 7);
    EXPECT_EQ(m.pc.display.memory()[0 * 320 + 0], 0);
}

TEST(teletype, moves_the_cursor_as_the_bios_does) {
    // Each case gives the bytes, the cursor afterwards and the rows to compare. "abc\rX" returns
    // to column 0 and overwrites "a", leaving "Xbc" with the cursor in 1. A tab here fills one
    // cell with its glyph, unlike in DOS output. Eighty characters wrap at once, to row 1, column
    // 0, without waiting for the next one.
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
        // A new display for each case starts with a blank screen and the cursor at the top left.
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
    // The cursor is at (24, 0), on the cell just set to attribute 1Fh, so the scroll fills the new
    // row with spaces (20h) in 1Fh. Column 5 was not set by hand, which shows that the whole row
    // takes it.
    type(display, "\n");
    EXPECT_EQ(display.cell(24, 5), 0x1F20);
    EXPECT_EQ(row_text(display, 23), "q");
    // Wrapping on the last row scrolls too.
    type(display, std::string(81, 'w'));
    // The first 80 characters fill row 24 and wrap, which scrolls them to row 23; the 81st starts
    // the new row and leaves the cursor in column 1.
    EXPECT_EQ(display.cursor.row, 24);
    EXPECT_EQ(display.cursor.column, 1);
    EXPECT_EQ(row_text(display, 23), std::string(80, 'w'));
}

TEST(teletype, draws_8x8_glyphs_in_mode_13h) {
    vga display;
    display.set_mode(mode_13h);
    // A fill that is neither 14 nor 0 shows which pixels were written: a glyph's clear pixels must
    // turn to 0, not keep 55h.
    memset(display.memory(), 0x55, 64000);
    type(display, std::string(41, '*'), 14);
    // 40 cells a row: the 41st "*" is at the start of the second row of cells.
    EXPECT_EQ(display.cursor.row, 1);
    EXPECT_EQ(display.cursor.column, 1);
    // The first and last cells of the top row are compared. Below pixel row 8 both passes look at
    // column 0, where the only glyph of the second row stands.
    for (const int cell_x : {0, 39 * 8}) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The shift binds tighter than the &: it moves pixel x into bit 7, so the leftmost
                // pixel is the font byte's highest bit.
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
    // The second row of cells has moved to the top, so pixel row 0 shows its "*", and the 55h that
    // was at row 16 is now at row 8.
    EXPECT_EQ(display.memory()[0], font_8x8['*'][0] & 0x80 ? 14 : 0);
    EXPECT_EQ(display.memory()[8 * 320], 0x55);
    EXPECT_EQ(display.memory()[199 * 320 + 5], 0);
}

TEST(picture, text_mode_in_the_8x16_font_with_a_blinking_cursor) {
    vga display;
    display.cell(0, 0) = 0x1E00 | 'A';  // yellow on blue
    display.cell(0, 1) = 0x8700 | 'B';  // blinking grey on black
    display.cursor = {2, 3};
    // The cursor changes phase every 8 frames and blinking characters every 16, so at frame 8 only
    // the cursor is off and at frame 16 it is back while the character is hidden.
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
        // 80 columns of 8 pixels and 25 rows of 16.
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 400);
        auto pixel = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * 640 + x]; };
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool a = font_8x16['A'][y] << x & 0x80;
                // Attribute 1Eh splits into background 1 (high digit) and foreground 0Eh (low
                // digit).
                ASSERT_EQ(pixel(x, y), a ? 0x0E : 0x01) << x << "," << y;
                const bool b = t.blink && (font_8x16['B'][y] << x & 0x80);
                // In 87h the top bit means blink and is not part of the background, which stays 0;
                // in the off phase the whole cell shows that background.
                ASSERT_EQ(pixel(8 + x, y), b ? 7 : 0) << x << "," << y;
            }
        }
        // The cursor: lines 13 and 14 of its cell, in the cell's foreground colour.
        EXPECT_EQ(pixel(3 * 8 + 4, 2 * 16 + 13), t.cursor ? 7 : 0) << t.at;
        EXPECT_EQ(pixel(3 * 8 + 4, 2 * 16 + 12), 0);
        // 2Ah is a 6-bit DAC level, not an 8-bit one.
        EXPECT_EQ(image.colors[1].b, 0x2A) << "the text colours are the palette's first 16";
    }
}
