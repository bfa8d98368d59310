// The picture in the window: what the display shows, in its palette's colours, scaled to the
// window's rectangle for it (the kit's front/scale.h) and letterboxed in black.
#pragma once

#include <stdint.h>

#include <vector>

#include "desktop/window/sdl_x11.h"
#include "machine/virtual/picture.h"

class window_picture {
  public:
    // Takes the window's renderer; false from ready() when there is none.
    explicit window_picture(renderer_handle renderer) : renderer_(std::move(renderer)) {}
    bool ready() const { return renderer_ != nullptr; }

    // Shows image at the window's real size, in the shape 4:3 (aspect) or 16:10.
    void present(const indexed_image& image, bool aspect);

  private:
    bool shown_to(int w, int h);

    renderer_handle renderer_;
    texture_handle shown_;  // the scaled picture, one texel a pixel of the window
    int shown_w_ = 0, shown_h_ = 0;
    std::vector<uint32_t> argb_;  // the picture in 32-bit colour
};
