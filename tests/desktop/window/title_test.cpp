// The window's title in each of its states: a table.
#include "desktop/window/title.h"

#include <gtest/gtest.h>

namespace {

// Each row gives window_title the program name "demo", a key list and a window state, and the loop
// compares the whole returned string with the expected title, so separators and order count too.
struct title_case {
    const char* what;
    // When empty, the expected title drops the whole "keys ..." part along with its " - ".
    std::string keys;
    // First whether it is paused, then the files being recorded, which the title names in this
    // order.
    window_state state;
    std::string title;
};

const std::string own_keys = ", Alt+Enter fullscreen, Ctrl+F5 screenshot, Shift+Ctrl+F5 records";

TEST(window_title, names_the_program_its_keys_and_the_state) {
    const title_case cases[] = {
        {"running", "a d w x c b", {}, "demo - keys a d w x c b - Pause pauses" + own_keys},
        {"no keys of its own", "", {}, "demo - Pause pauses" + own_keys},
        {"paused",
         "a d w x c b",
         {true, {}},
         "demo - PAUSED - keys a d w x c b - Pause resumes" + own_keys},
        {"recording",
         "a d w x c b",
         {false, {"run.gif"}},
         "demo - recording to run.gif - keys a d w x c b - Pause pauses" + own_keys},
        {"a clip beside the whole run, paused",
         "a",
         {true, {"run.gif", "demo_000.gif"}},
         "demo - PAUSED, recording to run.gif, recording to demo_000.gif - keys a - Pause "
         "resumes" +
             own_keys},
    };
    for (const title_case& c : cases) {
        // EXPECT, not ASSERT, so a failing row is reported by its name and the rows after it still
        // run.
        EXPECT_EQ(window_title("demo", c.keys, c.state), c.title) << c.what;
    }
}

}  // namespace
