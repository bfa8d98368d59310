// Screen dumps as emulators write them: binary PPM, 8 bits a channel.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "machine/virtual/vga.h"

struct rgb_image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// False unless the file holds a whole image (a dump may be read while it is being written).
inline bool read_ppm(const char* path, rgb_image& image) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    int max = 0;
    const bool ok = fscanf(f, "P6 %d %d %d", &image.width, &image.height, &max) == 3 &&
                    max == 255 && fgetc(f) != EOF && image.width > 0 && image.height > 0;
    if (ok) image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    const bool whole = ok && fread(image.rgb.data(), 1, image.rgb.size(), f) == image.rgb.size();
    fclose(f);
    return whole;
}

// True when a dump's pixel (got, 8 bits a channel) shows want, compared as 6-bit DAC values,
// since emulators widen them to 8 bits in different ways; otherwise says where, at the
// picture's (x, y), on a line of its own.
inline bool compare_dump_pixel(const uint8_t* got, const rgb6& want, int x, int y) {
    if (got[0] >> 2 == want.r && got[1] >> 2 == want.g && got[2] >> 2 == want.b) return true;
    printf("first difference at (%d, %d): %02X %02X %02X and %02X %02X %02X\n", x, y, got[0] >> 2,
           got[1] >> 2, got[2] >> 2, want.r, want.g, want.b);
    return false;
}
