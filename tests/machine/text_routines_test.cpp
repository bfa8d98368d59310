// The kit's text routines on the virtual PC: DOS output, its echo on the text screen, the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/pc.h"
#include "machine/text.h"
#include "tests/test_machine.h"

namespace {

// Serves as the program of a machine: it ends while still in graphics mode, with a glyph drawn to
// look for afterwards.
[[noreturn]] void exit_in_mode_13h() {
    bios_set_mode(mode_13h);
    put_char('A');
    exit_to_dos();
}

}  // namespace

TEST(text_routines, write_dos_texts_without_their_dollar) {
    // Lambdas without captures convert to plain function pointers, so a table row can hold a whole
    // call.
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
        // A new machine for each case, so that its console holds that case's output alone.
        test_machine m;
        c.write();
        EXPECT_EQ(m.console(), c.out);
    }
    // The length is given, so the check does not depend on a zero after the "$".
    EXPECT_EQ(std::string(newline_text, 3), "\r\n$");
}

TEST(text_routines, dos_output_is_echoed_on_the_text_screen) {
    test_machine m;
    bios_set_mode(mode_text);
    print_line("one$");
    print_text("two$");
    put_char('*');
    EXPECT_EQ(row_text(m.pc.display, 0), "one");
    EXPECT_EQ(row_text(m.pc.display, 1), "two*");
    EXPECT_EQ(m.pc.display.cursor.row, 1);
    EXPECT_EQ(m.pc.display.cursor.column, 4);
    EXPECT_EQ(m.console(), "one\r\ntwo") << "put_char goes to the screen only";
}

TEST(text_routines, dos_output_shows_a_tab_as_spaces_to_the_next_multiple_of_8) {
    // The column is the cursor's after the text. In "a\tb" the tab fills columns 1 to 7 and "b"
    // lands in 8, leaving 9; after eight digits the cursor is already on a multiple of 8, so the
    // tab runs on to 16.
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
        // The -1 leaves out the "$"; the tab reaches standard output as one byte.
        EXPECT_EQ(m.console(), std::string(c.text, strlen(c.text) - 1)) << "standard output as is";
    }
    // At column 76 of 80 the spaces run to the end of the line, and the cursor to the next.
    test_machine m;
    bios_set_mode(mode_text);
    // The temporary string lives until the call returns, so its c_str() stays valid throughout.
    dos_write_string((std::string(76, ' ') + "\t*$").c_str());
    EXPECT_EQ(m.pc.display.cursor.row, 1);
    EXPECT_EQ(row_text(m.pc.display, 1), "*");
}

TEST(text_routines, a_text_without_a_dollar_stops_at_the_segment_end) {
    test_machine m;
    // The 100 bytes past the segment keep an overrun inside the vector, where it would show as a
    // longer console text.
    std::vector<char> text(virtual_pc::segment_bytes + 100, 'x');
    // Capturing must begin before the call, as the warning goes to stderr during it.
    testing::internal::CaptureStderr();
    dos_write_string(text.data());
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.console().size(), virtual_pc::segment_bytes);
    EXPECT_NE(warning.find("no \"$\" within 64 KiB"), std::string::npos) << warning;
}

TEST(text_routines, exit_to_dos_leaves_the_display_in_mode_13h) {
    test_machine m(exit_in_mode_13h);
    EXPECT_EQ(m.pc.run(), 0);
    EXPECT_EQ(m.trace(), "0 mode 13\n0 exit 0\n") << "no mode 03";
    EXPECT_EQ(m.pc.display.mode(), mode_13h);
    // The "A" was drawn in colour 7 at the first cell.
    EXPECT_EQ(m.pc.display.memory()[0 * 320 + 2], 7);
    // Pixel 2 of the glyph's top row is set and pixel 0 is not, so the two checks tell a drawn "A"
    // from a filled cell.
    EXPECT_EQ(m.pc.display.memory()[0 * 320 + 0], 0);
}
