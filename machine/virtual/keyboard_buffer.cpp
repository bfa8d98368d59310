/*
 * Words enter at tail_ and leave at head_, both wrapping from 15 to 0.
 */
#include "machine/virtual/keyboard_buffer.h"

bool keyboard_buffer::push(uint16_t word) {
    const int next = (tail_ + 1) % slots;
    if (next == head_) return false;
    words_[tail_] = word;
    tail_ = next;
    return true;
}

// Call only when not empty: head_ would otherwise pass tail_ and size() would become 15.
uint16_t keyboard_buffer::pop() {
    const uint16_t word = words_[head_];
    head_ = (head_ + 1) % slots;
    return word;
}
