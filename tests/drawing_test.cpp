/*
 * Checks that clear_buffer sets every byte of back_buffer.
 */
#include <gtest/gtest.h>

#include "screen/screen.h"

// The first wrong byte ends the test.
TEST(drawing, clear) {
    clear_buffer(255);
    for (uint8_t b : back_buffer) ASSERT_EQ(b, 255);
}
