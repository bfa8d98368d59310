/*
 * Resamples the picture one axis at a time. scale_steps works out which picture pixels each shown
 * column or row mixes, and scale_picture applies the columns first, then the rows. Row steps never
 * go back up the picture, so two scaled rows are enough to hold at once.
 */
#include "machine/virtual/front/scale.h"

#include <algorithm>

std::vector<scale_step> scale_steps(int shown, int picture, int prescale) {
    // The prescaled line is picture * prescale wide; pixel i of the shown line samples it at its
    // centre, (i + 1/2) * prescaled / shown - 1/2, in 1/256ths.
    const int64_t prescaled = int64_t{picture} * prescale;
    std::vector<scale_step> steps(static_cast<size_t>(shown));
    for (int i = 0; i < shown; ++i) {
        // Doubling keeps the halves whole until the last division. With picture 2, prescale 2 and
        // shown 3, i = 1 gives (3 * 4 * 256 / 3 - 256) / 2 = 384: prescaled pixels 1 and 2 at
        // weight 128, so picture pixels 0 and 1 in equal parts. When enlarging, the first centres
        // fall before the line, hence the floor of 0.
        const int64_t at = std::max<int64_t>(((2 * i + 1) * prescaled * 256 / shown - 256) / 2, 0);
        const int64_t left = std::min(at / 256, prescaled - 1);
        const int64_t right = std::min(left + 1, prescaled - 1);
        // Two prescaled pixels cut from one picture pixel give first == second, and the weight
        // then has no effect.
        steps[static_cast<size_t>(i)] = {static_cast<int>(left / prescale),
                                         static_cast<int>(right / prescale),
                                         static_cast<int>(at - left * 256)};
    }
    return steps;
}

namespace {

uint32_t blend(uint32_t a, uint32_t b, int weight) {
    if (a == b || weight == 0) return a;
    const uint32_t w = static_cast<uint32_t>(weight), v = 256 - w;
    // Red and blue share one multiplication: the weights add up to 256, so a channel reaches at
    // most 255 * 256 and cannot carry into the next.
    const uint32_t red_blue = ((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8 & 0xFF00FF;
    const uint32_t green = ((a & 0x00FF00) * v + (b & 0x00FF00) * w) >> 8 & 0x00FF00;
    return 0xFF000000u | red_blue | green;
}

}  // namespace

void scale_picture(const uint32_t* argb, int picture_width, int picture_height,
                   const picture_placement& place, uint32_t* out, int pitch) {
    const std::vector<scale_step> across =
        scale_steps(place.to.width, picture_width, place.prescale_x);
    const std::vector<scale_step> down =
        scale_steps(place.to.height, picture_height, place.prescale_y);
    // Each picture row scaled across once, kept while the rows shown use it.
    std::vector<uint32_t> upper(across.size()), lower(across.size());
    int upper_row = -1, lower_row = -1;
    const auto scale_row = [&](int row, std::vector<uint32_t>& into) {
        const uint32_t* from = argb + static_cast<size_t>(row) * picture_width;
        for (size_t x = 0; x < across.size(); ++x) {
            into[x] = blend(from[across[x].first], from[across[x].second], across[x].weight);
        }
    };
    for (size_t y = 0; y < down.size(); ++y) {
        const scale_step& d = down[y];
        if (d.first != upper_row) {
            if (d.first == lower_row) {
                // One picture row further down, the old lower row is the new upper one. The row
                // numbers swap with the buffers so that each still names what its buffer holds.
                std::swap(upper, lower);
                std::swap(upper_row, lower_row);
            } else {
                scale_row(d.first, upper);
                upper_row = d.first;
            }
        }
        uint32_t* line = out + y * static_cast<size_t>(pitch);
        // Most rows lie within one picture row: copied whole, as blending would leave them.
        if (d.weight == 0 || d.second == d.first) {
            std::copy(upper.begin(), upper.end(), line);
            continue;
        }
        if (d.second != lower_row) {
            scale_row(d.second, lower);
            lower_row = d.second;
        }
        for (size_t x = 0; x < across.size(); ++x) line[x] = blend(upper[x], lower[x], d.weight);
    }
}
