// Machine time. One tick is a thousandth of a VGA dot clock period (25.175 MHz), so that both
// microseconds and the mode 13h frame are whole numbers of ticks.
#pragma once

#include <stdint.h>

using ticks = int64_t;

constexpr ticks ticks_per_us = 25175;
constexpr ticks ticks_per_ms = 1000 * ticks_per_us;
constexpr ticks ticks_per_dot = 1000;
constexpr ticks ticks_per_line = 800 * ticks_per_dot;  // 800 dots a line
constexpr ticks ticks_per_frame =
    449 * ticks_per_line;                // 449 lines a frame: 14,268.1 us, 70.086 Hz
constexpr int retrace_first_line = 412;  // vertical retrace: lines 412 and 413
constexpr int retrace_end_line = 414;

constexpr int64_t to_us(ticks t) { return t / ticks_per_us; }
