// show_buffer on the virtual PC: the copy waits for the start of the next retrace.
#include <gtest/gtest.h>

#include <sstream>

#include "machine/pc.h"
#include "machine/virtual/vga.h"
#include "screen/screen.h"
#include "tests/test_machine.h"

namespace {

constexpr ticks line = ticks_per_line;
constexpr ticks frame = ticks_per_frame;

}  // namespace

TEST(show_buffer, copies_at_the_start_of_the_next_retrace) {
    const struct {
        ticks called_at;
        ticks shown_at;
    } cases[] = {
        {0, 412 * line},                   // in the display period: this frame's retrace
        {412 * line, frame + 412 * line},  // a retrace has just begun: let it run out
        {413 * line, frame + 412 * line},  // under way: the next one
        {414 * line, frame + 412 * line},  // just ended
        {frame + 411 * line, frame + 412 * line},
    };
    for (const auto& c : cases) {
        test_machine m;
        m.front.run_until(c.called_at);
        clear_buffer(5);
        show_buffer();
        EXPECT_EQ(m.front.now(), c.shown_at) << "called at " << c.called_at;
        std::ostringstream want;
        want << to_us(c.shown_at) << " show\n";
        EXPECT_EQ(m.trace(), want.str());
        EXPECT_EQ(m.pc.display.memory()[63999], 5);
    }
}
