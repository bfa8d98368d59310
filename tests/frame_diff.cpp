// frame_diff A.png B.png [X Y W H]: exit 0 when both are indexed images of the same size with
// the same palette index at every pixel (of the rectangle, when one is given); otherwise says
// where they first differ and exits 1.
#include <stdio.h>
#include <stdlib.h>

#include "machine/host/picture.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7) {
        fprintf(stderr, "usage: frame_diff A.png B.png [X Y W H]\n");
        return 2;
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
