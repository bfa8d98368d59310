// placed_diff A.ppm B.png: A is a dump of the firmware's screen while the UEFI front-end showed
// B, 4:3 in the screen's middle, placed and scaled by the kit (machine/virtual/front/); exit 0
// when A has B's colour (as 6-bit DAC values) at every pixel where the scale took one of B's
// pixels whole, and that is most of B's rows and columns; otherwise says where they first differ
// and exits 1. Exit 2: a file that is not a whole image (yet), or arguments that make no sense.
#include <stdio.h>

#include <vector>

#include "desktop/files/png_file.h"
#include "machine/virtual/front/placement.h"
#include "machine/virtual/front/scale.h"
#include "machine/virtual/picture.h"
#include "tests/ppm_file.h"

namespace {

// For each of the picture's lines across (or down), the first line of the screen's rectangle
// that shows it alone, unblended; -1 where none does.
std::vector<int> whole_lines(int shown, int picture, int prescale) {
    std::vector<int> line(static_cast<size_t>(picture), -1);
    const std::vector<scale_step> steps = scale_steps(shown, picture, prescale);
    for (int i = 0; i < shown; ++i) {
        const scale_step& s = steps[static_cast<size_t>(i)];
        if ((s.weight == 0 || s.first == s.second) && line[static_cast<size_t>(s.first)] < 0) {
            line[static_cast<size_t>(s.first)] = i;
        }
    }
    return line;
}

int count_shown(const std::vector<int>& lines) {
    int n = 0;
    for (const int l : lines) n += l >= 0;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: placed_diff A.ppm B.png\n");
        return 2;
    }
    rgb_image a;
    indexed_image b;
    if (!read_ppm(argv[1], a) || !read_png(argv[2], b)) {
        fprintf(stderr, "placed_diff: %s or %s is not a whole image\n", argv[1], argv[2]);
        return 2;
    }
    const picture_placement place =
        place_picture({a.width, a.height}, shape_of(true), b.width, b.height);
    const std::vector<int> across = whole_lines(place.to.width, b.width, place.prescale_x);
    const std::vector<int> down = whole_lines(place.to.height, b.height, place.prescale_y);
    if (count_shown(across) * 2 < b.width || count_shown(down) * 2 < b.height) {
        printf("the scale to %dx%d shows too few of %dx%d's pixels whole\n", place.to.width,
               place.to.height, b.width, b.height);
        return 1;
    }
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const int sx = across[static_cast<size_t>(x)], sy = down[static_cast<size_t>(y)];
            if (sx < 0 || sy < 0) continue;
            const uint8_t* got = &a.rgb[(static_cast<size_t>(place.to.y + sy) * a.width +
                                         static_cast<size_t>(place.to.x + sx)) *
                                        3];
            const rgb6& want = b.colors[b.pixels[static_cast<size_t>(y) * b.width + x]];
            if (!compare_dump_pixel(got, want, x, y)) return 1;
        }
    }
    return 0;
}
