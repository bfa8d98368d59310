// Screen dumps as emulators write them: binary PPM, 8 bits a channel.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <vector>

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
