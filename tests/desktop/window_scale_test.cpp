// The picture scaled to the window on the CPU: crisp across whole factors, even rows, and blends
// only at the edges between picture pixels.
#include "desktop/window_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(window_scale, steps_for_whole_and_uneven_factors) {
    const struct {
        const char* what;
        int shown, picture, prescale;
        std::vector<scale_step> first_steps;
    } cases[] = {
        {"3x exactly: each pixel three times, no blend",
         960,
         320,
         3,
         {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 2, 0}}},
        {"1:1", 320, 320, 1, {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}}},
        {"200 rows at 4x down to 720 (4:3 at 3x)",
         720,
         200,
         4,
         {{0, 0, 14}, {0, 0, 42}, {0, 0, 71}, {0, 1, 99}, {1, 1, 128}}},
        {"one pixel shown of many: the middle", 1, 320, 1, {{159, 160, 128}}},
    };
    for (const auto& c : cases) {
        const std::vector<scale_step> steps = scale_steps(c.shown, c.picture, c.prescale);
        ASSERT_EQ(steps.size(), static_cast<size_t>(c.shown)) << c.what;
        for (size_t i = 0; i < c.first_steps.size(); ++i) {
            EXPECT_EQ(steps[i].first, c.first_steps[i].first) << c.what << ", step " << i;
            EXPECT_EQ(steps[i].weight, c.first_steps[i].weight) << c.what << ", step " << i;
            if (steps[i].weight > 0) {  // else the second pixel plays no part
                EXPECT_EQ(steps[i].second, c.first_steps[i].second) << c.what << ", step " << i;
            }
        }
        EXPECT_LT(steps.back().second, c.picture) << c.what << ": past the picture's end";
    }
}

TEST(window_scale, a_two_colour_picture_blends_only_where_the_colours_meet) {
    // 2 x 2: white, black over black, white; shown at 6 x 7 (3x across, 4x down then 8 to 7).
    const uint32_t white = 0xFFFFFFFF, black = 0xFF000000;
    const uint32_t picture[] = {white, black, black, white};
    const picture_placement place = {{0, 0, 6, 7}, 3, 4};
    std::vector<uint32_t> out(6 * 7);
    scale_picture(picture, 2, 2, place, out.data(), 6);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(out[x], x < 3 ? white : black) << "top row, column " << x;
        EXPECT_EQ(out[6 * 6 + x], x < 3 ? black : white) << "bottom row, column " << x;
    }
    const uint32_t middle = out[6 * 3];  // row 3 lies between the picture's rows
    EXPECT_NE(middle, white);
    EXPECT_NE(middle, black);
}

}  // namespace
