// frame_diff A.png B.png [X Y W H]: exit 0 when both are indexed images with the same palette
// index at every pixel (of the rectangle, in A's pixels, when one is given); otherwise says where
// they first differ and exits 1. A 640 x 400 A against the 720 x 400 text screen B is a capture
// that draws cells 8 dots wide (DOSBox's): B's ninth column of each cell is left out.
// frame_diff A.ppm B.png [-x X Y W H]...: A is a screen dump in colours (such as QEMU's or Bochs's,
// which may show each pixel as a block of whole pixels); exit 0 when every pixel of B, outside
// the rectangles left out with -x (in B's pixels), has A's colour, compared as 6-bit DAC values,
// since emulators widen them to 8 bits in different ways.
// Exit 2: a file that is not a whole image (yet), or arguments that make no sense.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "desktop/files/png_file.h"
#include "machine/virtual/picture.h"
#include "tests/ppm_file.h"

namespace {

struct rectangle {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Four numbers from argv[at..]: a rectangle X Y W H.
rectangle read_rectangle(char** argv, int at) {
    const int x = atoi(argv[at]), y = atoi(argv[at + 1]);
    return {x, y, x + atoi(argv[at + 2]), y + atoi(argv[at + 3])};
}

int compare_dump(const rgb_image& a, const indexed_image& b, const std::vector<rectangle>& out) {
    const int sx = a.width / b.width, sy = a.height / b.height;
    if (sx < 1 || sy < 1 || a.width != b.width * sx || a.height != b.height * sy) {
        printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            bool left_out = false;
            for (const rectangle& r : out) left_out |= r.holds(x, y);
            if (left_out) continue;
            const uint8_t* got =
                &a.rgb[(static_cast<size_t>(y) * sy * a.width + static_cast<size_t>(x) * sx) * 3];
            const rgb6& want = b.colors[b.pixels[static_cast<size_t>(y) * b.width + x]];
            if (!compare_dump_pixel(got, want, x, y)) return 1;
        }
    }
    return 0;
}

int compare_indexed(const indexed_image& a, const indexed_image& b, const rectangle* part) {
    // DOSBox's text screen, 8-dot cells, against the 9-dot one: B's x for A's x.
    const bool eight_dot = a.width == text_picture_width / text_cell_width * 8 &&
                           b.width == text_picture_width && a.height == b.height;
    if (!eight_dot && (a.width != b.width || a.height != b.height)) {
        printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    const rectangle r = part ? *part : rectangle{0, 0, a.width, a.height};
    if (r.x0 < 0 || r.y0 < 0 || r.x1 > a.width || r.y1 > a.height || r.x0 >= r.x1 || r.y0 >= r.y1) {
        fprintf(stderr, "frame_diff: the rectangle is not inside the images\n");
        return 2;
    }
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const int bx = eight_dot ? x / 8 * text_cell_width + x % 8 : x;
            const uint8_t pa = a.pixels[static_cast<size_t>(y) * a.width + x];
            const uint8_t pb = b.pixels[static_cast<size_t>(y) * b.width + bx];
            if (pa != pb) {
                printf("first difference at (%d, %d): index %d and %d\n", x, y, pa, pb);
                return 1;
            }
        }
    }
    return 0;
}

bool ends_with(const std::string& s, const char* end) {
    const size_t n = strlen(end);
    return s.size() > n && s.compare(s.size() - n, n, end) == 0;
}

int usage() {
    fprintf(stderr,
            "usage: frame_diff A.png B.png [X Y W H]\n"
            "       frame_diff A.ppm B.png [-x X Y W H]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    indexed_image b;
    if (!read_png(argv[2], b)) {
        fprintf(stderr, "frame_diff: %s is not an 8-bit indexed PNG\n", argv[2]);
        return 2;
    }
    if (ends_with(argv[1], ".ppm")) {
        std::vector<rectangle> left_out;
        for (int at = 3; at < argc; at += 5) {
            if (at + 5 > argc || strcmp(argv[at], "-x") != 0) return usage();
            left_out.push_back(read_rectangle(argv, at + 1));
        }
        rgb_image a;
        if (!read_ppm(argv[1], a)) {
            fprintf(stderr, "frame_diff: %s is not a whole binary PPM\n", argv[1]);
            return 2;
        }
        return compare_dump(a, b, left_out);
    }
    if (argc != 3 && argc != 7) return usage();
    indexed_image a;
    if (!read_png(argv[1], a)) {
        fprintf(stderr, "frame_diff: %s is not an 8-bit indexed PNG\n", argv[1]);
        return 2;
    }
    const rectangle part = argc == 7 ? read_rectangle(argv, 3) : rectangle{};
    return compare_indexed(a, b, argc == 7 ? &part : nullptr);
}
