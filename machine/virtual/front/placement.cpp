#include "machine/virtual/front/placement.h"

#include <stdint.h>

#include <algorithm>

picture_placement place_picture(window_size window, picture_shape shape, int image_width,
                                int image_height) {
    const int w = std::max(window.width, 1), h = std::max(window.height, 1);
    // Wide windows are letterboxed left and right, tall ones above and below. 64-bit products:
    // a window may be any size the display allows.
    rectangle to = {0, 0, w, static_cast<int>(int64_t{w} * shape.height / shape.width)};
    if (to.height > h) {
        to = {0, 0, static_cast<int>(int64_t{h} * shape.width / shape.height), h};
    }
    to.width = std::max(to.width, 1);
    to.height = std::max(to.height, 1);
    to.x = (w - to.width) / 2;
    to.y = (h - to.height) / 2;
    // At least the size shown, so the smooth scale only ever shrinks; text mode's 720 x 400
    // fills the same rectangle as mode 13h's 320 x 200.
    const auto factor = [](int shown, int image) {
        return std::clamp((shown + image - 1) / image, 1, std::max(1, max_texture / image));
    };
    return {to, factor(to.width, image_width), factor(to.height, image_height)};
}
