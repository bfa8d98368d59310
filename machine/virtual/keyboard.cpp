/*
 * A key going down presses its word at once; its repeats wait for deliver_repeats, which takes
 * those due up to and including t.
 */
#include "machine/virtual/keyboard.h"

void keyboard::key_down(int key, std::optional<uint16_t> word, ticks t) {
    if (word) press(*word);
    repeat_.key_down(key, word, t);
}

void keyboard::deliver_repeats(ticks t) {
    for (std::optional<ticks> due; (due = repeat_.next_repeat()) && *due <= t;) {
        if (const std::optional<uint16_t> word = repeat_.take_repeat()) press(*word);
    }
}
