// The picture scaled to its rectangle on the CPU: crisp across whole factors, even rows, and blends
// only at the edges between picture pixels.
#include "machine/virtual/front/scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(front_scale, steps_for_whole_and_uneven_factors) {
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

TEST(front_scale, a_two_colour_picture_blends_only_where_the_colours_meet) {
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

// Each shown pixel, blended from the four picture pixels its steps name, one at a time.
uint32_t blend_reference(uint32_t a, uint32_t b, int weight) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = a >> shift & 0xFF, cb = b >> shift & 0xFF;
        const uint32_t w = static_cast<uint32_t>(weight);
        out |= ((ca * (256 - w) + cb * w) >> 8 & 0xFF) << shift;
    }
    return out;
}

TEST(front_scale, every_pixel_as_its_steps_blend_it) {
    // 5 x 4, every pixel its own colour, so a row taken from the wrong picture row shows.
    std::vector<uint32_t> picture(5 * 4);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0B1D37 + 0x102030);
    }
    const struct {
        const char* what;
        picture_placement place;
    } cases[] = {
        {"whole factors", {{0, 0, 15, 8}, 3, 2}},
        {"down from a prescale, as 200 rows to 720", {{0, 0, 15, 14}, 3, 4}},
        {"smaller than the picture", {{0, 0, 3, 3}, 1, 1}},
        {"uneven both ways", {{0, 0, 13, 11}, 3, 3}},
    };
    for (const auto& c : cases) {
        const int w = c.place.to.width, h = c.place.to.height, pitch = w + 2;
        std::vector<uint32_t> out(static_cast<size_t>(pitch * h));
        scale_picture(picture.data(), 5, 4, c.place, out.data(), pitch);
        const std::vector<scale_step> across = scale_steps(w, 5, c.place.prescale_x);
        const std::vector<scale_step> down = scale_steps(h, 4, c.place.prescale_y);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const scale_step& a = across[static_cast<size_t>(x)];
                const scale_step& d = down[static_cast<size_t>(y)];
                const auto at = [&](int row, int column) { return picture[row * 5 + column]; };
                const uint32_t upper =
                    blend_reference(at(d.first, a.first), at(d.first, a.second), a.weight);
                const uint32_t lower =
                    blend_reference(at(d.second, a.first), at(d.second, a.second), a.weight);
                ASSERT_EQ(out[static_cast<size_t>(y * pitch + x)],
                          blend_reference(upper, lower, d.weight))
                    << c.what << ", at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
