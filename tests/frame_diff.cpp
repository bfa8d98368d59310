// frame_diff A.png B.png: exit 0 when both are indexed images with the same size and the same
// palette index at every pixel; otherwise says where they first differ and exits 1.
#include <stdio.h>

#include "machine/host/shot.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: frame_diff A.png B.png\n");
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
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] != b.pixels[i]) {
            printf("first difference at (%zu, %zu): index %d and %d\n", i % a.width, i / a.width,
                   a.pixels[i], b.pixels[i]);
            return 1;
        }
    }
    return 0;
}
