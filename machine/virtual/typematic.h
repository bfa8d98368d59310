// The keyboard's typematic repeat, as a PC keyboard does it by default: the key pressed last
// repeats while it is held, the first repeat 500 ms after the press, then 10.9 a second. The
// host's own repeat is never used; the repeats follow from key-down and key-up in machine time.
#pragma once

#include <stdint.h>

#include <optional>

#include "machine/virtual/ticks.h"

class typematic {
  public:
    static constexpr ticks delay = 500 * ticks_per_ms;
    static constexpr ticks period = 1'000'000 * ticks_per_us * 10 / 109;  // 1 / 10.9 s

    // key (any number the front-end uses to tell keys apart) went down at t; word is what its
    // repeats deliver (none for a key the BIOS gives nothing for).
    void key_down(int key, std::optional<uint16_t> word, ticks t);
    // key went up; a repeat stops when its key is released.
    void key_up(int key);

    // When the next repeat is due, if one is.
    std::optional<ticks> next_repeat() const;
    // The word of the repeat due at next_repeat(); moves on to the one after it.
    std::optional<uint16_t> take_repeat();

  private:
    bool held_ = false;
    int key_ = 0;
    std::optional<uint16_t> word_;
    ticks next_ = 0;
};
