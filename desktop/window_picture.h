// The picture in the window: what the display shows, in its palette's colours, scaled by a
// whole factor with nearest pixels and then once smoothly to the window's rectangle for it.
#pragma once

#include "desktop/window_display.h"
#include "machine/virtual/picture.h"

class window_picture {
  public:
    // Takes the window's renderer; false from ready() when it has no texture for the picture.
    explicit window_picture(renderer_handle renderer);
    bool ready() const { return frame_ != nullptr; }

    // Shows image at the window's real size, in the shape 4:3 (aspect) or 16:10.
    void present(const indexed_image& image, bool aspect);

  private:
    bool frame_to(int w, int h);
    bool prescale_to(int w, int h);

    renderer_handle renderer_;
    texture_handle frame_;  // the display's picture, one texel a pixel
    int frame_w_ = 0, frame_h_ = 0;
    texture_handle prescaled_;
    int prescaled_w_ = 0, prescaled_h_ = 0;
};
