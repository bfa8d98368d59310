// What the window and the page share: the machine's clock with its pauses, and how a sleep is
// split so that it never wakes late.
#include "machine/virtual/real_time.h"

#include <gtest/gtest.h>

namespace {

TEST(real_time, a_sleep_is_whole_milliseconds_rounded_down_then_the_rest) {
    const struct {
        ticks wake;
        int whole_ms;
        ticks rest;
    } cases[] = {
        {65'535 * ticks_per_us, 65, 535 * ticks_per_us},
        {ticks_per_ms, 1, 0},
        {ticks_per_ms - 1, 0, ticks_per_ms - 1},
        {1, 0, 1},
        {0, 0, 0},
        {-5 * ticks_per_ms, 0, 0},
    };
    for (const auto& c : cases) {
        const sleep_plan plan = plan_sleep(c.wake);
        EXPECT_EQ(plan.whole_ms, c.whole_ms) << c.wake;
        EXPECT_EQ(plan.rest, c.rest) << c.wake;
    }
}

TEST(real_time, the_machines_clock_stands_still_while_paused) {
    machine_clock clock;
    EXPECT_EQ(clock.at(100), 100);
    clock.pause(100);
    clock.pause(150);  // a second pause changes nothing
    EXPECT_TRUE(clock.paused());
    EXPECT_EQ(clock.at(400), 100);
    clock.resume(400);
    EXPECT_EQ(clock.at(400), 100);
    EXPECT_EQ(clock.at(450), 150);
    clock.resume(500);  // not paused: nothing
    EXPECT_EQ(clock.at(500), 200);
    clock.pause(500);
    clock.resume(600);
    EXPECT_EQ(clock.at(700), 300);
    EXPECT_EQ(ticks_from_ns(1'000'000), ticks_per_ms);
}

}  // namespace
