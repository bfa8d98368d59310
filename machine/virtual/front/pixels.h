// The front-end kit's colours: the picture's palette indices as 32-bit pixels, in the byte
// order the host's surface takes.
#pragma once

#include <stdint.h>

#include "machine/virtual/picture.h"
#include "machine/virtual/vga.h"

// The bytes of a pixel in memory, first to last; X is 255 (opaque where it is alpha).
enum class pixel_bytes {
    bgrx,  // SDL's ARGB8888 on a little-endian host, a UEFI frame buffer's usual order
    rgbx,  // a canvas's ImageData (RGBA)
};

// Each of the palette's 256 colours as a pixel, its 6-bit DAC values widened to 8 bits.
void palette_pixels(const palette& colors, pixel_bytes order, uint32_t (&out)[256]);

// The picture's pixels as 32-bit pixels, row by row, into out (image.pixels.size() of them).
void convert_pixels(const indexed_image& image, pixel_bytes order, uint32_t* out);
