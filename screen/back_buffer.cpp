#include "screen/screen.h"

// Aligned so that the clear and the display copy move whole 32-bit words.
alignas(4) uint8_t back_buffer[screen_bytes];

void clear_buffer(uint8_t color) {
    const uint32_t fill = color * 0x01010101u;
    for (uint16_t at = 0; at < screen_bytes; at += 4) __builtin_memcpy(&back_buffer[at], &fill, 4);
}

void put_pixel(int16_t x, int16_t y, uint8_t color) {
    const uint16_t at = pixel_index(x, y);
    if (at < screen_bytes) back_buffer[at] = color;
}
