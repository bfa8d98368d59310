#include "machine/virtual/front/placement.h"

#include <algorithm>

window_size window_size_at(int scale, picture_shape shape) {
    const int width = picture_columns * scale;
    return {width, width * shape.height / shape.width};
}

int fitting_scale(int wanted, picture_shape shape, window_size usable) {
    int scale = std::max(wanted, 1);
    while (scale > 1) {
        const window_size size = window_size_at(scale, shape);
        if (size.width <= usable.width && size.height <= usable.height) break;
        --scale;
    }
    return scale;
}

window_size size_within(window_size size, window_size smallest, window_size largest) {
    return {std::max(std::min(size.width, largest.width), smallest.width),
            std::max(std::min(size.height, largest.height), smallest.height)};
}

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
