// The kit's real time: the machine's clock with its pauses, how a sleep is split so that it
// never wakes late, and the loop that lets machine time pass.
#include "machine/virtual/front/real_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// By default in whole milliseconds; with a slack, the coarse wait stops that much short.
TEST(real_time, a_sleep_is_whole_grains_rounded_down_short_of_the_slack_then_the_rest) {
    constexpr ticks ms = ticks_per_ms, slack = 12 * ticks_per_ms;
    const struct {
        ticks wake, grain, slack;
        ticks coarse, rest;
    } cases[] = {
        {65'535 * ticks_per_us, ms, 0, 65 * ms, 535 * ticks_per_us},
        {ms, ms, 0, ms, 0},
        {ms - 1, ms, 0, 0, ms - 1},
        {1, ms, 0, 0, 1},
        {0, ms, 0, 0, 0},
        {-5 * ms, ms, 0, 0, 0},
        {65'535 * ticks_per_us, 1, slack, 65'535 * ticks_per_us - slack, slack},
        {slack + 1, 1, slack, 1, slack},
        {slack, 1, slack, 0, slack},
        {5 * ms, 1, slack, 0, 5 * ms},
        {20 * ms + 7, ms, slack, 8 * ms, 12 * ms + 7},
        {-1, 1, slack, 0, 0},
    };
    for (const auto& c : cases) {
        const sleep_plan plan = plan_sleep(c.wake, c.grain, c.slack);
        EXPECT_EQ(plan.coarse, c.coarse) << c.wake << " " << c.grain << " " << c.slack;
        EXPECT_EQ(plan.rest, c.rest) << c.wake << " " << c.grain << " " << c.slack;
    }
    EXPECT_EQ(plan_sleep(3 * ms + 5).coarse, 3 * ms);  // a millisecond's grain, no slack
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

namespace {

// A real-time front-end on a host clock the test moves: each sleep passes all of its time.
class fake_real_time : public real_time_front_end {
  public:
    ticks now() const override { return clock_.at(host_); }
    std::vector<ticks> sleeps;  // what each sleep was asked for
    int takes = 0;
    bool pause_after_first_take = false;
    machine_clock clock_;

  private:
    void take_events() override {
        ++takes;
        if (pause_after_first_take && takes == 1) clock_.pause(host_);
        if (pause_after_first_take && takes == 3) clock_.resume(host_);
        if (!clock_.paused()) keys_->deliver_repeats(now());
    }
    void sleep_for(ticks wake) override {
        sleeps.push_back(wake);
        host_ += wake > 0 ? wake : 0;
    }
    bool paused() const override { return clock_.paused(); }

    ticks host_ = 0;
};

}  // namespace

// The loop sleeps to t, or to the keyboard's next repeat first, and never returns before t.
TEST(real_time, the_loop_sleeps_until_t_or_the_next_repeat) {
    vga display;
    {
        keyboard keys;
        fake_real_time front;
        front.attach(keys, display);
        front.run_until(10 * ticks_per_ms);
        EXPECT_EQ(front.now(), 10 * ticks_per_ms);
        EXPECT_EQ(front.sleeps, std::vector<ticks>{10 * ticks_per_ms});
        front.run_until(10 * ticks_per_ms);  // t has come: events taken, no sleep
        EXPECT_EQ(front.sleeps.size(), 1u);
        EXPECT_EQ(front.takes, 3);
    }
    {
        // A key held from 0 repeats at 500 ms, then every 1/10.9 s: the sleep stops there.
        keyboard keys;
        fake_real_time front;
        front.attach(keys, display);
        keys.key_down(1, 0x2064, 0);
        front.run_until(600 * ticks_per_ms);
        ASSERT_GE(front.sleeps.size(), 2u);
        EXPECT_EQ(front.sleeps[0], typematic::delay);
        EXPECT_EQ(front.now(), 600 * ticks_per_ms);
        keys.key_up(1);
    }
    {
        // Paused, it wakes every paused_wake only to take events, and machine time stands.
        keyboard keys;
        fake_real_time front;
        front.attach(keys, display);
        front.pause_after_first_take = true;
        front.run_until(10 * ticks_per_ms);
        ASSERT_GE(front.sleeps.size(), 3u);
        EXPECT_EQ(front.sleeps[0], real_time_front_end::paused_wake);
        EXPECT_EQ(front.sleeps[1], real_time_front_end::paused_wake);
        EXPECT_EQ(front.sleeps[2], 10 * ticks_per_ms);
        EXPECT_EQ(front.now(), 10 * ticks_per_ms);
    }
}

// A front-end that gives no run_until_key of its own waits 50 ms at a time for a key.
TEST(real_time, run_until_key_by_default_runs_until_a_key_is_there) {
    keyboard keys;
    vga display;
    fake_real_time front;
    front.attach(keys, display);
    keys.key_down(1, 0x2064, 0);
    keys.buffer.pop();  // the key's first word read: the buffer is empty until it repeats
    front.run_until_key();
    EXPECT_FALSE(keys.empty());
    EXPECT_GE(front.now(), typematic::delay);
    EXPECT_LT(front.now(), typematic::delay + 50 * ticks_per_ms);
}
