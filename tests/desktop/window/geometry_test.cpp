// The window's scale that fits a screen, and its size kept between its limits: tables.
#include "desktop/window/geometry.h"

#include <gtest/gtest.h>

namespace {

struct scale_case {
    const char* what;
    int wanted;
    bool aspect;
    window_size usable;
    // The expected result, at least 1 even when nothing fits or 0 is asked for.
    int scale;
};

// Height decides the middle rows: 3x in 4:3 is 720 high, so 700 usable lines leave 2x (480), while
// square pixels need only 600 and keep 3x. On 740 lines a wish for 16 also ends at 3.
const scale_case scale_cases[] = {
    {"fits", 3, true, {1280, 1024}, 3},
    {"too tall for 3x 4:3", 3, true, {1280, 700}, 2},
    {"square pixels fit where 4:3 does not", 3, false, {1280, 700}, 3},
    {"16 on a laptop", 16, true, {1366, 740}, 3},
    {"nothing fits: 1 still", 4, true, {100, 100}, 1},
    {"0 asked: 1", 0, true, {1280, 1024}, 1},
};

TEST(window_geometry, the_largest_scale_that_fits_the_screen) {
    for (const scale_case& c : scale_cases) {
        EXPECT_EQ(fitting_scale(c.wanted, shape_of(c.aspect), c.usable), c.scale) << c.what;
    }
    EXPECT_EQ(window_size_at(3, shape_of(true)).height, 720);
    EXPECT_EQ(window_size_at(3, shape_of(false)).height, 600);
}

struct within_case {
    const char* what;
    window_size size, smallest, largest, kept;
};

// Width and height are limited separately: 100 x 5000 becomes 320 x 1080, one raised and the other
// cut. In the last row the largest size is below the smallest, and the smallest wins, so the upper
// limit has to be applied before the lower one.
const within_case within_cases[] = {
    {"within", {960, 720}, {320, 240}, {1280, 1024}, {960, 720}},
    {"at both ends", {320, 1024}, {320, 240}, {1280, 1024}, {320, 1024}},
    {"too small", {100, 100}, {320, 240}, {1280, 1024}, {320, 240}},
    {"1 x 1", {1, 1}, {320, 240}, {1280, 1024}, {320, 240}},
    {"too large", {16000, 12000}, {320, 240}, {1280, 1024}, {1280, 1024}},
    {"too narrow, too tall", {100, 5000}, {320, 200}, {1920, 1080}, {320, 1080}},
    {"a screen smaller than the picture", {200, 150}, {320, 240}, {200, 150}, {320, 240}},
};

TEST(window_geometry, the_window_size_kept_between_its_limits) {
    for (const within_case& c : within_cases) {
        const window_size kept = size_within(c.size, c.smallest, c.largest);
        EXPECT_EQ(kept.width, c.kept.width) << c.what;
        EXPECT_EQ(kept.height, c.kept.height) << c.what;
    }
}

}  // namespace
