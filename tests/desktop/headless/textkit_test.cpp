// Whole headless runs of the text kit sample: its options, output and screen.
#include "tests/desktop/headless/run_fixture.h"

TEST(textkit, takes_the_same_options_as_the_demo) {
    const struct {
        const char* args;
        int status;
        const char* error;
    } cases[] = {
        {"--frobnicate", 2, "textkit: unknown option '--frobnicate' (see textkit --help)\n"},
        {"--headless --script=script.txt --scale=2", 2,
         "textkit: --scale is for the window, not --headless (see textkit --help)\n"},
        {"--headless --script=script.txt", 0, ""},
        {"-h", 0, ""},
    };
    for (const auto& c : cases) {
        const run_result r = run("", c.args, TEXTKIT_BINARY);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.errors, c.error) << c.args;
    }
}

TEST(textkit, writes_its_lines_and_leaves_the_star_at_the_cursor) {
    const run_result r =
        run("0 shot end.png\n", "--headless --script script.txt --trace trace.txt", TEXTKIT_BINARY);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "\r\ntext kit\r\nline\r\n");
    EXPECT_EQ(r.errors, "");
    ASSERT_EQ(r.trace.size(), 1u);
    EXPECT_EQ(r.trace[0].event, "exit 0") << "no mode set: the text mode DOS left";
    // The screen: an empty line, the two lines, and "*" at the start of the fourth row.
    const indexed_image end = r.shot("end.png");
    ASSERT_EQ(end.width, 720);
    auto lit_cells = [&](int row) {
        std::string cells;
        for (int column = 0; column < 80; ++column) {
            bool lit = false;
            for (int y = 0; y < 12; ++y) {  // above the cursor lines
                for (int x = 0; x < 9; ++x)
                    lit |= end.pixels[(row * 16 + y) * 720 + column * 9 + x];
            }
            cells += lit ? '#' : '.';
        }
        return cells.substr(0, cells.find_last_of('#') + 1);
    };
    EXPECT_EQ(lit_cells(0), "");
    EXPECT_EQ(lit_cells(1), "####.###") << "text kit";
    EXPECT_EQ(lit_cells(2), "####") << "line";
    EXPECT_EQ(lit_cells(3), "#") << "*";
    for (int row = 4; row < 25; ++row) EXPECT_EQ(lit_cells(row), "") << row;
    // The cursor stands after the "*", at time 0 in its visible phase.
    EXPECT_EQ(end.pixels[(3 * 16 + 13) * 720 + 9 + 3], 7);
}
