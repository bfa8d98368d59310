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

// The text screen's picture: 80 x 25 cells of 9 x 16 dots, 720 x 400, the largest one.
constexpr int text_cell_width = 9, text_cell_height = 16;
constexpr int text_picture_width = vga::text_columns * text_cell_width;
constexpr int text_picture_height = vga::text_rows * text_cell_height;
// The most pixels a picture has: the text screen's.
constexpr size_t largest_picture = size_t{text_picture_width} * text_picture_height;

// What the display shows at machine time t: in mode 13h its 320 x 200 pixels; in text mode
// 720 x 400 as a VGA shows it, the 80 x 25 cells 9 x 16 dots each in the 8 x 16 font (the ninth
// column repeats the eighth for codes C0h..DFh and is background otherwise), each pixel the
// attribute's colour number (0..15, the first 16 colours of the palette), with the blinking
// cursor.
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
