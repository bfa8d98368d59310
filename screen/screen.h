// The frame: an off-screen copy of the mode 13h display, the sprite, and the routines that
// compose a frame and show it.
#pragma once

#include <stdint.h>

constexpr uint16_t screen_width = 320;
constexpr uint16_t screen_height = 200;
constexpr uint16_t screen_bytes = 64000;  // one palette index per pixel, row by row
constexpr uint16_t sprite_width = 8;
constexpr uint16_t sprite_height = 7;

extern uint8_t back_buffer[screen_bytes];
extern const uint8_t sprite_image[sprite_width * sprite_height];

// v, which the optimiser may no longer see through: keeps shifts and adds from being folded
// back into a multiply.
template <typename T>
inline T opaque(T v) {
    __asm__("" : "+r"(v));
    return v;
}

// Pixel index of (x, y): y * 320 + x in 16 bits, y * 320 formed as y * 256 + y * 64.
inline uint16_t pixel_index(int16_t x, int16_t y) {
    const uint16_t row = static_cast<uint16_t>(y);
    return static_cast<uint16_t>((row << 8) + opaque(static_cast<uint16_t>(row << 6)) +
                                 static_cast<uint16_t>(x));
}

// Every byte of back_buffer becomes color.
void clear_buffer(uint8_t color);

// Copies sprite_image into back_buffer with its top-left pixel at (x, y). Placement is linear,
// without clipping at the screen edges; bytes that would fall outside back_buffer are dropped.
void draw_sprite(int16_t x, int16_t y);

// The back_buffer byte of pixel (x, y) becomes color; dropped when outside back_buffer.
void put_pixel(int16_t x, int16_t y, uint8_t color);

// Returns at the beginning of the next vertical retrace.
void wait_retrace();

// Waits for the next vertical retrace, then copies all of back_buffer to display memory.
void show_buffer();
