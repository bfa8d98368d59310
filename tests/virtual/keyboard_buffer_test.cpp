// The BIOS keyboard buffer: 16 words, one always free.
#include "machine/virtual/keyboard_buffer.h"

#include <gtest/gtest.h>

TEST(keyboard_buffer, holds_fifteen_and_loses_the_rest) {
    keyboard_buffer buffer;
    for (uint16_t k = 1; k <= 20; ++k) EXPECT_EQ(buffer.push(k), k <= 15) << k;
    EXPECT_EQ(buffer.size(), 15);
    for (uint16_t k = 1; k <= 15; ++k) EXPECT_EQ(buffer.pop(), k);
    EXPECT_TRUE(buffer.empty());
    // Space frees up again once read, and the ring wraps.
    for (uint16_t k = 100; k < 130; ++k) {
        ASSERT_TRUE(buffer.push(k));
        ASSERT_EQ(buffer.pop(), k);
    }
}
