// The front-end kit's real time: the machine's clock, which a pause stops, how long a front-end
// may sleep and how, and the loop every real-time front-end (the window, the page) runs to let
// machine time pass.
#pragma once

#include <stdint.h>

#include "machine/virtual/front_end.h"
#include "machine/virtual/keyboard.h"
#include "machine/virtual/ticks.h"

// How long from now a front-end may sleep on its way to machine time t: until t, or until the
// keyboard's next repeat is due if that comes first. Zero or less: nothing to sleep.
ticks time_to_sleep(const keyboard& keys, ticks now, ticks t);

// A sleep of wake ticks as a host does it without waking late: a coarse wait in whole grains
// rounded down (a millisecond, for an event wait that counts in them), short of what that wait
// may be late by (slack), then the rest precisely; with no whole grain to wait, the rest alone.
struct sleep_plan {
    ticks coarse;
    ticks rest;
};
sleep_plan plan_sleep(ticks wake, ticks grain = ticks_per_ms, ticks slack = 0);

constexpr ticks ticks_from_ns(int64_t ns) {
    return ns / 1000 * ticks_per_us + ns % 1000 * ticks_per_us / 1000;
}

// Machine time from a host's clock (in ticks since the machine went on): it stands still while
// the machine is paused and goes on from where it stopped.
class machine_clock {
  public:
    ticks at(ticks host) const { return (paused_ ? paused_at_ : host) - paused_for_; }
    bool paused() const { return paused_; }
    void pause(ticks host) {
        if (paused_) return;
        paused_ = true;
        paused_at_ = host;
    }
    void resume(ticks host) {
        if (!paused_) return;
        paused_for_ += host - paused_at_;
        paused_ = false;
    }

  private:
    bool paused_ = false;
    ticks paused_at_ = 0;   // host time of the pause
    ticks paused_for_ = 0;  // host time spent paused before it
};

// A front-end in real time: it takes the host's events, then sleeps until machine time t or
// the keyboard's next repeat, whichever comes first, and again, until t has come; it never
// returns before. While paused it wakes every paused_wake only to take events.
class real_time_front_end : public front_end {
  public:
    void run_until(ticks t) final;

    static constexpr ticks paused_wake = 100 * ticks_per_ms;  // when stop signals are seen

  protected:
    // Takes what the host has for the machine (keys and the like), delivers the keyboard's
    // repeats that are due, and presents the display if it changed.
    virtual void take_events() = 0;
    // Lets up to wake ticks of machine time pass, fewer when an event comes; wake may be zero
    // or less (nothing to sleep).
    virtual void sleep_for(ticks wake) = 0;
    virtual bool paused() const { return false; }
};
