// The virtual PC as a whole: switching on, and the ports nothing answers.
#include "machine/virtual/virtual_pc.h"

#include <gtest/gtest.h>

#include "demo/demo.h"
#include "machine/pc.h"
#include "tests/test_machine.h"

TEST(virtual_pc, each_switch_on_starts_the_program_as_loaded) {
    // The first run moves and recolours the scene; the second, in the same process, must still
    // start at (10, 10) on colour 0, as a freshly loaded program does.
    for (const bool first : {true, false}) {
        test_machine m(run_demo);
        m.front.limit = 200 * ticks_per_ms;
        if (first) m.pc.press_key(key_word("c"));
        EXPECT_EQ(m.pc.run(), 124);
        EXPECT_EQ(bg_color, first ? 1 : 0);
        EXPECT_EQ(sprite_x, 10);
        EXPECT_EQ(sprite_y, 10);
        EXPECT_EQ(m.pc.display.memory()[0], first ? 1 : 0) << "the frame shown";
    }
}

TEST(virtual_pc, other_ports_read_as_open_bus) {
    test_machine m;
    EXPECT_EQ(inb(0x60), 0xFF);
    EXPECT_EQ(m.front.now(), 0) << "reading a port that does not answer takes no time";
}
