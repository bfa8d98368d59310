/*
 * Converts palette indices to 32-bit pixels through a 256-entry table, so widening and byte order
 * are worked out once per colour, not per pixel.
 */
#include "machine/virtual/front/pixels.h"

#include <string.h>

void palette_pixels(const palette& colors, pixel_bytes order, uint32_t (&out)[256]) {
    for (int i = 0; i < 256; ++i) {
        const rgb6& c = colors[i];
        // Widening repeats the top bits at the bottom, so 63 becomes 252 | 3 = 255, full
        // brightness.
        const uint8_t r = dac_to_8bit(c.r), g = dac_to_8bit(c.g), b = dac_to_8bit(c.b);
        const uint8_t bytes[4] = {order == pixel_bytes::bgrx ? b : r, g,
                                  order == pixel_bytes::bgrx ? r : b, 255};
        memcpy(&out[i], bytes, sizeof bytes);  // in memory as named, whatever the host's order
    }
}

void convert_pixels(const indexed_image& image, pixel_bytes order, uint32_t* out) {
    uint32_t colors[256];
    palette_pixels(image.colors, order, colors);
    const uint8_t* pixels = image.pixels.data();
    const size_t count = image.pixels.size();
    for (size_t i = 0; i < count; ++i) out[i] = colors[pixels[i]];
}
