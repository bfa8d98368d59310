// The BIOS keyboard buffer: a ring of 16 key words that holds at most 15, since a full ring
// would look empty. A key that arrives when it is full is lost, as the BIOS loses it.
#pragma once

#include <stdint.h>

class keyboard_buffer {
  public:
    bool empty() const { return head_ == tail_; }
    int size() const { return (tail_ - head_ + slots) % slots; }
    // Stores a key word; false when the buffer was full and the key is lost.
    bool push(uint16_t word);
    // The oldest key word; only when not empty.
    uint16_t front() const { return words_[head_]; }
    uint16_t pop();

    static constexpr int slots = 16;
    static constexpr int capacity = slots - 1;

  private:
    uint16_t words_[slots] = {};
    int head_ = 0;
    int tail_ = 0;
};
