// The front-end kit's scaling: the picture scaled to the rectangle placement.h gives it, on the
// CPU: by whole factors with nearest pixels, then smoothly (bilinear) down to the rectangle, so
// pixels stay crisp and rows even. Done here rather than by SDL's renderer, whose software
// scaler costs several times as much, and the same on a firmware's screen, which has none.
#pragma once

#include <stdint.h>

#include <vector>

#include "machine/virtual/front/placement.h"

// For each pixel of a line of the rectangle, the two picture pixels it lies between and the
// second one's weight, 0..256.
struct scale_step {
    int first, second, weight;
};
std::vector<scale_step> scale_steps(int shown, int picture, int prescale);

// Writes the picture (argb: a 32-bit colour per pixel, picture_width x picture_height) into out,
// place.to.width x place.to.height pixels with rows pitch pixels apart.
void scale_picture(const uint32_t* argb, int picture_width, int picture_height,
                   const picture_placement& place, uint32_t* out, int pitch);
