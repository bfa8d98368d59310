// What the real-time front-ends (the window and the page) share: how long they may sleep, and
// when the display needs showing again.
#pragma once

#include <stdint.h>

#include "machine/virtual/keyboard.h"
#include "machine/virtual/ticks.h"
#include "machine/virtual/vga.h"

// How long from now a front-end may sleep on its way to machine time t: until t, or until the
// keyboard's next repeat is due if that comes first. Zero or less: nothing to sleep.
ticks time_to_sleep(const keyboard& keys, ticks now, ticks t);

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
