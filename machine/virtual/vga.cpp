#include "machine/virtual/vga.h"

#include <string.h>

namespace {

// Whether count bytes at a and b agree: eight bytes a load, checked once a block of 64, which
// compilers unroll or vectorize. The page's size-optimized C library compares byte by byte,
// and this compare of a whole frame is most of an idle pass.
bool same_bytes(const uint8_t* a, const uint8_t* b, uint32_t count) {
    constexpr uint32_t block = 64;
    uint32_t done = 0;
    for (; count - done >= block; done += block) {
        uint64_t differ = 0;
        for (uint32_t i = 0; i < block; i += 8) {
            uint64_t x = 0, y = 0;
            memcpy(&x, a + done + i, 8);
            memcpy(&y, b + done + i, 8);
            differ |= x ^ y;
        }
        if (differ != 0) return false;
    }
    return memcmp(a + done, b + done, count - done) == 0;
}

}  // namespace

void vga::set_mode(uint8_t mode) {
    mode_ = mode;
    memory_.fill(0);
    cells_.fill(blank_cell);
    cursor = {};
    palette_ = default_palette;
    touch();
}

void vga::write_memory(uint32_t offset, const uint8_t* bytes, uint32_t count) {
    if (offset >= memory_bytes) return;
    if (count > memory_bytes - offset) count = memory_bytes - offset;
    if (same_bytes(&memory_[offset], bytes, count)) return;  // the same picture again
    memcpy(&memory_[offset], bytes, count);
    touch();
}

uint8_t vga::status_at(ticks t) {
    const ticks line = (t % ticks_per_frame) / ticks_per_line;
    return (line >= retrace_first_line && line < retrace_end_line) ? 0x09 : 0x00;
}

ticks vga::next_edge(ticks t) {
    const ticks frame_start = t - t % ticks_per_frame;
    const ticks start = frame_start + retrace_first_line * ticks_per_line;
    const ticks end = frame_start + retrace_end_line * ticks_per_line;
    if (t < start) return start;
    if (t < end) return end;
    return start + ticks_per_frame;
}
