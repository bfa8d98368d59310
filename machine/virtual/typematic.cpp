/*
 * Tracks one key: a new press takes over the repeat.
 */
#include "machine/virtual/typematic.h"

void typematic::key_down(int key, std::optional<uint16_t> word, ticks t) {
    held_ = true;
    key_ = key;
    word_ = word;
    next_ = t + delay;
}

void typematic::key_up(int key) {
    if (held_ && key == key_) held_ = false;
}

std::optional<ticks> typematic::next_repeat() const {
    if (!held_) return {};
    return next_;
}

std::optional<uint16_t> typematic::take_repeat() {
    // Counted from the due time, so taking it late adds no drift.
    next_ += period;
    return word_;
}
