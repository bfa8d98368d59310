#include "screen/screen.h"

// Row by row, top row first. Index 0 is black here, not transparent.
const uint8_t sprite_image[sprite_width * sprite_height] = {
    0, 0, 0,  15, 15, 0,  0, 0,  //
    0, 0, 15, 3,  3,  15, 0, 0,  //
    0, 7, 7,  6,  6,  7,  7, 0,  //
    7, 7, 7,  7,  7,  7,  7, 7,  //
    8, 8, 8,  8,  8,  8,  8, 8,  //
    4, 4, 4,  0,  0,  4,  4, 4,  //
    0, 4, 0,  0,  0,  0,  4, 0,  //
};

void draw_sprite(int16_t x, int16_t y) {
    uint16_t at = pixel_index(x, y);
    const uint8_t* row = sprite_image;
    for (uint16_t r = 0; r < sprite_height; ++r) {
        if (at <= screen_bytes - sprite_width) {
            __builtin_memcpy(&back_buffer[at], row, sprite_width);
        } else {
            // The row leaves the buffer, or wraps round the 16-bit index: keep what lands inside.
            for (uint16_t c = 0; c < sprite_width; ++c) {
                const uint16_t p = static_cast<uint16_t>(at + c);
                if (p < screen_bytes) back_buffer[p] = row[c];
            }
        }
        at = static_cast<uint16_t>(at + screen_width);
        row += sprite_width;
    }
}
