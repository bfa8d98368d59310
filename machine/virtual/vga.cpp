/*
 * Changes display state and works out the retrace from time alone, so status_at and next_edge need
 * no adapter object.
 */
#include "machine/virtual/vga.h"

#include <string.h>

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
    // The subtraction cannot wrap, since offset is already below memory_bytes.
    if (count > memory_bytes - offset) count = memory_bytes - offset;
    if (memcmp(&memory_[offset], bytes, count) == 0) return;  // the same picture again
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
