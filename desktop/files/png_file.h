// A picture as an 8-bit indexed PNG file, palette indices as pixels: shots, captures and the
// tests' expected frames.
#pragma once

#include <string>

#include "machine/virtual/picture.h"

// Writes image as a PNG; false with errno set or a libpng complaint when it cannot.
bool write_png(const indexed_image& image, const std::string& path);

// Reads an 8-bit indexed PNG; false when the file is missing or is not one.
bool read_png(const std::string& path, indexed_image& image);
