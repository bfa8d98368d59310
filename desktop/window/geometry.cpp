/*
 * Computes window sizes in whole numbers, from the scale, shape and limits passed in.
 */
#include "desktop/window/geometry.h"

#include <algorithm>

window_size window_size_at(int scale, picture_shape shape) {
    const int width = picture_columns * scale;
    return {width, width * shape.height / shape.width};
}

int fitting_scale(int wanted, picture_shape shape, window_size usable) {
    int scale = std::max(wanted, 1);
    // With 4 wanted in 4:3 and 1000 x 700 usable, 1280 x 960 and 960 x 720 fail and 2 is returned.
    // Scale 1 is returned untested.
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
