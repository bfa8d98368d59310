// frame_diff A.png B.png [X Y W H]: exit 0 when both are indexed images of the same size with
// the same palette index at every pixel (of the rectangle, when one is given); otherwise says
// where they first differ and exits 1.
// frame_diff A.ppm B.png: A is a screen dump in colours (such as QEMU's, which shows each pixel
// as a block of whole pixels); exit 0 when every pixel of B has A's colour, compared as 6-bit
// DAC values, since emulators widen them to 8 bits in different ways.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "desktop/files/png_file.h"
#include "machine/virtual/picture.h"

namespace {

struct rgb_image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool read_ppm(const char* path, rgb_image& image) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    int max = 0;
    const bool ok = fscanf(f, "P6 %d %d %d", &image.width, &image.height, &max) == 3 &&
                    max == 255 && fgetc(f) != EOF && image.width > 0 && image.height > 0;
    if (ok) image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    const bool whole = ok && fread(image.rgb.data(), 1, image.rgb.size(), f) == image.rgb.size();
    fclose(f);
    return whole;
}

int compare_dump(const char* dump_path, const indexed_image& b) {
    rgb_image a;
    if (!read_ppm(dump_path, a)) {
        fprintf(stderr, "frame_diff: %s is not a whole binary PPM\n", dump_path);
        return 2;
    }
    const int scale = a.width / b.width;
    if (scale < 1 || a.width != b.width * scale || a.height != b.height * scale) {
        printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const uint8_t* got =
                &a.rgb[(static_cast<size_t>(y) * scale * a.width + static_cast<size_t>(x) * scale) *
                       3];
            const rgb6& want = b.colors[b.pixels[static_cast<size_t>(y) * b.width + x]];
            if (got[0] >> 2 != want.r || got[1] >> 2 != want.g || got[2] >> 2 != want.b) {
                printf("first difference at (%d, %d): %02X %02X %02X and %02X %02X %02X\n", x, y,
                       got[0] >> 2, got[1] >> 2, got[2] >> 2, want.r, want.g, want.b);
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7) {
        fprintf(stderr, "usage: frame_diff A.png B.png [X Y W H]\n       frame_diff A.ppm B.png\n");
        return 2;
    }
    const std::string first = argv[1];
    if (argc == 3 && first.size() > 4 && first.compare(first.size() - 4, 4, ".ppm") == 0) {
        indexed_image b;
        if (!read_png(argv[2], b)) {
            fprintf(stderr, "frame_diff: %s is not an 8-bit indexed PNG\n", argv[2]);
            return 2;
        }
        return compare_dump(argv[1], b);
    }
    indexed_image a, b;
    for (int i = 1; i <= 2; ++i) {
        if (!read_png(argv[i], i == 1 ? a : b)) {
            fprintf(stderr, "frame_diff: %s is not an 8-bit indexed PNG\n", argv[i]);
            return 2;
        }
    }
    if (a.width != b.width || a.height != b.height) {
        printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    int x0 = 0, y0 = 0, x1 = a.width, y1 = a.height;
    if (argc == 7) {
        x0 = atoi(argv[3]), y0 = atoi(argv[4]);
        x1 = x0 + atoi(argv[5]), y1 = y0 + atoi(argv[6]);
        if (x0 < 0 || y0 < 0 || x1 > a.width || y1 > a.height || x0 >= x1 || y0 >= y1) {
            fprintf(stderr, "frame_diff: the rectangle is not inside the images\n");
            return 2;
        }
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t i = static_cast<size_t>(y) * a.width + x;
            if (a.pixels[i] != b.pixels[i]) {
                printf("first difference at (%d, %d): index %d and %d\n", x, y, a.pixels[i],
                       b.pixels[i]);
                return 1;
            }
        }
    }
    return 0;
}
