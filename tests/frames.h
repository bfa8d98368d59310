// Expected frames for the tests, composed independently of the drawing code: the sprite placed
// by the linear rule, pixel index (y * 320 + x + 320 * row + column) modulo 2^16, bytes past the
// end of the frame dropped.
#pragma once

#include <stdint.h>

#include <vector>

// The sprite as drawn in the frame of the demo's start: rows of palette indices.
inline const uint8_t sprite_rows[7][8] = {
    {0, 0, 0, 15, 15, 0, 0, 0}, {0, 0, 15, 3, 3, 15, 0, 0}, {0, 7, 7, 6, 6, 7, 7, 0},
    {7, 7, 7, 7, 7, 7, 7, 7},   {8, 8, 8, 8, 8, 8, 8, 8},   {4, 4, 4, 0, 0, 4, 4, 4},
    {0, 4, 0, 0, 0, 0, 4, 0},
};

inline std::vector<uint8_t> expected_frame(uint8_t background, long x, long y) {
    std::vector<uint8_t> frame(64000, background);
    for (long r = 0; r < 7; ++r) {
        for (long c = 0; c < 8; ++c) {
            const long at = ((y * 320 + x + 320 * r + c) % 65536 + 65536) % 65536;
            if (at < 64000) frame[static_cast<size_t>(at)] = sprite_rows[r][c];
        }
    }
    return frame;
}

// The first (column, row) at which two frames differ, for a readable failure.
inline std::pair<int, int> first_difference(const std::vector<uint8_t>& a, const uint8_t* b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return {static_cast<int>(i % 320), static_cast<int>(i / 320)};
    }
    return {-1, -1};
}
