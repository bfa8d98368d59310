// memcmp for the page: the C library's, linked for size, compares byte by byte, and the
// display's compare of each frame with what it shows (64,000 bytes) was most of an idle pass.
// Eight bytes a load, checked once a block of 64; the bytes of the first difference after.
#include <stddef.h>
#include <stdint.h>

extern "C" int memcmp(const void* a, const void* b, size_t count) {
    const auto* left = static_cast<const uint8_t*>(a);
    const auto* right = static_cast<const uint8_t*>(b);
    constexpr size_t block = 64;
    size_t done = 0;
    for (; count - done >= block; done += block) {
        uint64_t differ = 0;
        for (size_t i = 0; i < block; i += 8) {
            uint64_t x = 0, y = 0;
            __builtin_memcpy(&x, left + done + i, 8);
            __builtin_memcpy(&y, right + done + i, 8);
            differ |= x ^ y;
        }
        if (differ != 0) break;
    }
    for (; done < count; ++done) {
        if (left[done] != right[done]) return left[done] - right[done];
    }
    return 0;
}
