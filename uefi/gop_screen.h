// The picture on the firmware's screen through the Graphics Output Protocol, in the mode the
// firmware set: what the display shows, 4:3 and crisp as in the window (whole factors first,
// then down to the largest 4:3 rectangle that fits), centred, letterboxed in black.
#pragma once

#include <stdint.h>

#include <vector>

#include "machine/virtual/picture.h"
#include "uefi/firmware.h"

class gop_screen {
  public:
    // Finds the Graphics Output Protocol; gives up without one.
    gop_screen();
    int width() const { return width_; }
    int height() const { return height_; }

    void present(const indexed_image& image);

  private:
    EFI_GRAPHICS_OUTPUT_PROTOCOL* gop_ = nullptr;
    int width_ = 0, height_ = 0;
    int placed_w_ = -1, placed_h_ = -1;  // the rectangle last shown, to blacken around it once
    std::vector<uint32_t> colors_;       // the picture in 32-bit colour, as Blt takes it (BGRX)
    std::vector<uint32_t> scaled_;       // the picture scaled to its rectangle
};
