// What the real-time front-ends (the window and the page) share: the machine's clock, which a
// pause stops, how long they may sleep and how, and when the display needs showing again.
#pragma once

#include <stdint.h>

#include "machine/virtual/keyboard.h"
#include "machine/virtual/ticks.h"
#include "machine/virtual/vga.h"

// How long from now a front-end may sleep on its way to machine time t: until t, or until the
// keyboard's next repeat is due if that comes first. Zero or less: nothing to sleep.
ticks time_to_sleep(const keyboard& keys, ticks now, ticks t);

// A sleep of wake ticks as a host does it without waking late: whole milliseconds rounded down
// in its event wait (which counts in milliseconds), then the rest, under one, precisely.
struct sleep_plan {
    int whole_ms;
    ticks rest;
};
sleep_plan plan_sleep(ticks wake);

constexpr ticks ticks_from_ns(int64_t ns) {
    return ns / 1000 * ticks_per_us + ns % 1000 * ticks_per_us / 1000;
}

// Machine time from a host's clock (in ticks since the machine went on): it stands still while
// the machine is paused and goes on from where it stopped.
class machine_clock {
  public:
    ticks at(ticks host) const { return (paused_ ? paused_at_ : host) - paused_for_; }
    bool paused() const { return paused_; }
    void pause(ticks host);
    void resume(ticks host);

  private:
    bool paused_ = false;
    ticks paused_at_ = 0;   // host time of the pause
    ticks paused_for_ = 0;  // host time spent paused before it
};

// Tells when the display shows something other than what was last presented: its memory or
// mode changed, or in text mode the cursor's blink phase moved on. An idle demo then costs
// next to nothing to show.
class display_watch {
  public:
    // True when what display shows at now differs from what was last presented; it then counts
    // as presented.
    bool changed(const vga& display, ticks now);
    // The next changed() is true (the window was exposed or resized).
    void invalidate() { version_ = ~0ull; }

  private:
    uint64_t version_ = ~0ull;
    ticks blink_ = -1;
};
