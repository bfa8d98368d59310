// The VGA BIOS fonts, in code page 437 order: one byte a row, bit 7 the leftmost pixel.
// Generated at build time from a VGA BIOS image (make_font.cpp).
#pragma once

#include <stdint.h>

extern const uint8_t font_8x8[256][8];    // graphics modes: mode 13h's 40 x 25 cells
extern const uint8_t font_8x16[256][16];  // 80 x 25 text mode
