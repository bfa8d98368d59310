// A picture as an 8-bit indexed PNG file, palette indices as pixels: shots, captures and the
// tests' expected frames.
#pragma once

#include <string>

#include "machine/virtual/picture.h"

class output_file;

// Writes image as a PNG at path, or into a file already opened, which it commits; false with
// errno set or a libpng complaint when it cannot. A stop signal that ends a FIFO's wait for its
// reader throws power_off.
bool write_png(const indexed_image& image, const std::string& path);
bool write_png(const indexed_image& image, output_file& file);

// Reads an 8-bit indexed PNG; false when the file is missing or is not one.
bool read_png(const std::string& path, indexed_image& image);
