// Keystrokes as UEFI gives them, as key downs and ups for the virtual keyboard. The firmware
// says when a key goes down and repeats it while it is held, but never says when it goes up:
// a key counts as held while the firmware keeps repeating it, so the keyboard's own repeats
// (500 ms, then 10.9 a second, as on a PC) go on only while the firmware's do.
#pragma once

#include <stdint.h>

#include <optional>

#include "machine/virtual/keyboard.h"
#include "machine/virtual/ticks.h"

class stroke_keys {
  public:
    explicit stroke_keys(keyboard& keys) : keys_(keys) {}

    // A keystroke of key (word: what the BIOS gives for it, if anything) came at t.
    void stroke(int key, std::optional<uint16_t> word, ticks t);
    // Time passes to t: the held key's repeats up to t, each only when the firmware repeated
    // the key since the word before; without one the key has been let go.
    void deliver(ticks t);

    // How long after a key was let go for want of the firmware's repeat a late one still
    // continues the hold, at the repeat rate: the firmware's first repeat comes about when
    // the keyboard's does, now just before, now just after.
    static constexpr ticks late_repeat = 150 * ticks_per_ms;

  private:
    keyboard& keys_;
    bool held_ = false;
    int key_ = 0;
    std::optional<uint16_t> word_;
    bool repeated_ = false;           // the firmware repeated the held key since its last word
    std::optional<ticks> let_go_at_;  // when the last held key was let go by deliver()
};
