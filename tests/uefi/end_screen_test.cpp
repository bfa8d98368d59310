// What the screen says under the program's text once it has ended.
#include "uefi/end_screen.h"

#include <gtest/gtest.h>

#include "machine/virtual/teletype.h"
#include "tests/test_machine.h"

namespace {

struct end_case {
    const char* before;  // what the program left at the cursor
    int code;
    int first_row;  // where the message starts
    const char* ended;
};

const end_case cases[] = {
    {"", 0, 0, "The program ended with return code 0."},
    {"Not enough memory.\r\n", 1, 1, "The program ended with return code 1."},
    {"no line end", 42, 1, "The program ended with return code 42."},
    {"", 255, 0, "The program ended with return code 255."},
};

TEST(uefi_end_screen, the_return_code_and_the_way_back_on_lines_of_their_own) {
    for (const end_case& c : cases) {
        vga display;
        display.set_mode(vga::text_mode);
        for (const char* p = c.before; *p; ++p) teletype(display, static_cast<uint8_t>(*p), 7);
        write_end_message(display, c.code);
        EXPECT_EQ(row_text(display, c.first_row), c.ended) << c.before;
        EXPECT_EQ(row_text(display, c.first_row + 1), "Press a key to return to the firmware.");
        if (c.first_row == 1) {
            EXPECT_EQ(row_text(display, 0), std::string(c.before, 0, 18));
        }
    }
}

}  // namespace
