// The PC keyboard as a front-end drives it: key presses and held keys go in, key words come out
// of the BIOS keyboard buffer, and a held key repeats through the typematic in machine time.
#pragma once

#include <stdint.h>

#include <optional>

#include "machine/virtual/keyboard_buffer.h"
#include "machine/virtual/ticks.h"
#include "machine/virtual/typematic.h"

class keyboard {
  public:
    // A key pressed and released: its word reaches the BIOS; lost when the buffer is full.
    void press(uint16_t word) { buffer.push(word); }
    // A key goes down (its word, if any, reaches the BIOS, then repeats while it is held) or up.
    // key tells keys apart.
    void key_down(int key, std::optional<uint16_t> word, ticks t);
    void key_up(int key) { repeat_.key_up(key); }
    // When the next repeat is due; deliver_repeats(t) delivers those up to t.
    std::optional<ticks> next_repeat() const { return repeat_.next_repeat(); }
    void deliver_repeats(ticks t);

    bool empty() const { return buffer.empty(); }

    keyboard_buffer buffer;  // the BIOS's, which the program reads

  private:
    typematic repeat_;
};
