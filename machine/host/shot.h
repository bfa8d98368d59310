// Screenshots: what the display shows, as an 8-bit indexed PNG whose pixels are palette indices.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "machine/host/vga.h"

struct indexed_image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // palette indices, row by row
    palette colors{};
};

// What the display shows: in mode 13h its 320 x 200 pixels, in text mode a blank 640 x 400 screen.
indexed_image capture(const vga& display);

// Writes image as a PNG; false with errno set or a libpng complaint when it cannot.
bool write_png(const indexed_image& image, const std::string& path);

// Reads an 8-bit indexed PNG; false when the file is missing or is not one.
bool read_png(const std::string& path, indexed_image& image);
