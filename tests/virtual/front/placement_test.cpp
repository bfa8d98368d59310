// Where the picture goes in windows of every shape: a table.
#include "machine/virtual/front/placement.h"

#include <gtest/gtest.h>

namespace {

// The rectangle is in window pixels. The prescales are whole factors applied to the image's
// columns and rows, each the shown size over the image's, rounded up: 720 / 200 = 3.6 gives 4, and
// an image shown smaller than it is gives 1.
struct place_case {
    const char* what;
    window_size window;
    bool aspect;
    int image_width, image_height;
    rectangle to;
    int prescale_x, prescale_y;
};

// What the window has to spare is halved: at 200x1000 the 4:3 picture is 200x150 and starts at
// (1000 - 150) / 2 = 425. Neither side goes below 1, even in a window of no size.
const place_case place_cases[] = {
    {"3x, 4:3", {960, 720}, true, 320, 200, {0, 0, 960, 720}, 3, 4},
    {"3x, square pixels", {960, 600}, false, 320, 200, {0, 0, 960, 600}, 3, 3},
    {"1x, 4:3", {320, 240}, true, 320, 200, {0, 0, 320, 240}, 1, 2},
    {"text mode at 3x", {960, 720}, true, 720, 400, {0, 0, 960, 720}, 2, 2},
    {"text mode at 1x, 4:3", {320, 240}, true, 720, 400, {0, 0, 320, 240}, 1, 1},
    {"text mode, square pixels", {1440, 800}, false, 720, 400, {80, 0, 1280, 800}, 2, 2},
    {"wide: bars left and right", {1920, 1080}, true, 320, 200, {240, 0, 1440, 1080}, 5, 6},
    {"tall: bars above and below", {960, 1000}, true, 320, 200, {0, 140, 960, 720}, 3, 4},
    {"very narrow", {200, 1000}, true, 320, 200, {0, 425, 200, 150}, 1, 1},
    {"very tall", {320, 20000}, true, 320, 200, {0, 9880, 320, 240}, 1, 2},
    {"very wide", {20000, 240}, true, 320, 200, {9840, 0, 320, 240}, 1, 2},
    {"a sliver", {1, 1000}, true, 320, 200, {0, 499, 1, 1}, 1, 1},
    {"no size at all", {0, 0}, true, 320, 200, {0, 0, 1, 1}, 1, 1},
    {"huge: within a texture", {40000, 30000}, true, 320, 200, {0, 0, 40000, 30000}, 25, 40},
};

TEST(front_placement, the_picture_in_windows_of_every_shape) {
    for (const place_case& c : place_cases) {
        // The shape depends on the aspect flag alone, not on the image: without it the 720x400
        // text screen also goes to 8:5, 1280x800 in a 1440x800 window.
        const picture_placement p =
            place_picture(c.window, shape_of(c.aspect), c.image_width, c.image_height);
        EXPECT_EQ(p.to.x, c.to.x) << c.what;
        EXPECT_EQ(p.to.y, c.to.y) << c.what;
        EXPECT_EQ(p.to.width, c.to.width) << c.what;
        EXPECT_EQ(p.to.height, c.to.height) << c.what;
        EXPECT_EQ(p.prescale_x, c.prescale_x) << c.what;
        EXPECT_EQ(p.prescale_y, c.prescale_y) << c.what;
        // The limit wins over the rounding up: 40000 / 320 would be 125, but the huge case stops
        // at 25, a texture 8000 wide.
        EXPECT_LE(c.image_width * p.prescale_x, max_texture) << c.what;
        EXPECT_LE(c.image_height * p.prescale_y, max_texture) << c.what;
    }
}

}  // namespace
