// What the display shows, as an indexed picture. The window, the web page, shots and recordings
// all show the display through capture().
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "machine/virtual/ticks.h"
#include "machine/virtual/vga.h"

struct indexed_image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // palette indices, row by row
    palette colors{};
};

// The most pixels a picture has: the text screen's.
constexpr size_t largest_picture = vga::text_columns * 8 * vga::text_rows * 16;  // 8 x 16 cells

// What the display shows at machine time t: in mode 13h its 320 x 200 pixels; in text mode
// 640 x 400, the 80 x 25 cells in the 8 x 16 font, each pixel the attribute's colour number
// (0..15, the first 16 colours of the palette), with the blinking cursor.
indexed_image capture(const vga& display, ticks t);
// The same into image, reusing its pixel buffer: a front-end that keeps one image allocates
// nothing a frame once the buffer has grown to the largest picture.
void capture(const vga& display, ticks t, indexed_image& image);

// Takes the frames the program shows, each from machine time t on (a recording).
class frame_sink {
  public:
    virtual ~frame_sink() = default;
    virtual void add_frame(const indexed_image& frame, ticks t) = 0;
};
