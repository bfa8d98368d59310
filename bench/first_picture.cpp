// Waits for the demo's sprite to appear on an Xvfb screen and prints the milliseconds since a
// start time. It reads the framebuffer file that Xvfb keeps with -fbdir, so the X server does no
// work for the watching, and the same event is timed for any program that shows the demo.
//   first_picture FRAMEBUFFER_FILE START_NS TIMEOUT_MS
// Status 0 with the milliseconds on stdout; 1 when the sprite did not appear in time, or the
// file is not a framebuffer of 32-bit pixels.
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

int64_t now_ns() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The XWD header's fields are big-endian 32-bit words.
uint32_t field(const uint8_t* header, int index) {
    const uint8_t* p = header + 4 * index;
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Within a few steps of each 8-bit channel (emulators round the 6-bit DAC differently).
bool near(uint32_t pixel, uint32_t rgb) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>(pixel >> shift & 0xFF),
                  b = static_cast<int>(rgb >> shift & 0xFF);
        if (a - b > 4 || b - a > 4) return false;
    }
    return true;
}

constexpr uint32_t brown = 0xAA5500, light_grey = 0xAAAAAA, dark_grey = 0x555555;

// The sprite's rows 2 to 4, at any scale: brown, then below it light grey, then dark grey.
bool sprite_shown(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t stride) {
    for (uint32_t y = 0; y + 12 < height; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        for (uint32_t x = 0; x < width; ++x) {
            // Near brown has these high nibbles: a cheap first test, so a scan takes well under
            // the half millisecond between scans.
            if ((row[x] & 0xF0F0F0) != 0xA05000 || !near(row[x], brown)) continue;
            uint32_t below = y + 1;
            while (below < height && near(pixels[below * stride + x], brown)) ++below;
            if (below + 1 >= height || below - y > 12) continue;
            // One blended row may lie between two colours.
            if (!near(pixels[below * stride + x], light_grey)) ++below;
            if (!near(pixels[below * stride + x], light_grey)) continue;
            while (below < height && near(pixels[below * stride + x], light_grey)) ++below;
            if (below + 1 >= height) continue;
            if (!near(pixels[below * stride + x], dark_grey)) ++below;
            if (near(pixels[below * stride + x], dark_grey)) return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: first_picture FRAMEBUFFER_FILE START_NS TIMEOUT_MS\n");
        return 2;
    }
    const int64_t start = atoll(argv[2]);
    const int64_t give_up = now_ns() + atoll(argv[3]) * 1'000'000;
    const int fd = open(argv[1], O_RDONLY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size < 100) {
        fprintf(stderr, "first_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    const auto* file = static_cast<const uint8_t*>(
        mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0));
    if (file == MAP_FAILED || field(file, 11) != 32) {
        fprintf(stderr, "first_picture: %s is not a framebuffer of 32-bit pixels\n", argv[1]);
        return 1;
    }
    const uint32_t header = field(file, 0), width = field(file, 4), height = field(file, 5);
    const uint32_t stride = field(file, 12) / 4, colors = field(file, 19);
    const auto* pixels = reinterpret_cast<const uint32_t*>(file + header + colors * 12);
    while (now_ns() < give_up) {
        if (sprite_shown(pixels, width, height, stride)) {
            printf("%lld\n", static_cast<long long>((now_ns() - start) / 1'000'000));
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    fprintf(stderr, "first_picture: no sprite on the screen in %s ms\n", argv[3]);
    return 1;
}
