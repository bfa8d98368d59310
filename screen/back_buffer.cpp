#include "machine/pc.h"
#include "screen/screen.h"

// Aligned so that the clear and the display copy move whole 32-bit words.
alignas(4) uint8_t back_buffer[screen_bytes];

void clear_buffer(uint8_t color) {
    // Four copies of color in one 32-bit value, from shifts and ors rather than a multiply.
    uint32_t fill = color | opaque<uint32_t>(color << 8);
    fill |= opaque(fill << 16);
    store_dwords(back_buffer, fill, screen_bytes / 4);
}

void put_pixel(int16_t x, int16_t y, uint8_t color) {
    const uint16_t at = pixel_index(x, y);
    if (at < screen_bytes) back_buffer[at] = color;
}
