// The window's own sizes, as plain arithmetic (no SDL), so a table of screens can test them;
// where the picture goes inside a window is the kit's (machine/virtual/front/placement.h).
#pragma once

#include "machine/virtual/front/placement.h"
#include "machine/virtual/vga.h"

// The window's size at a whole scale: 320 wide times scale, and tall as the shape makes it.
constexpr int picture_columns = vga::graphics_width;  // mode 13h's, which scale multiplies
window_size window_size_at(int scale, picture_shape shape);

// The largest scale up to wanted (at least 1) at which the window fits a usable area.
int fitting_scale(int wanted, picture_shape shape, window_size usable);

// size brought within smallest and largest, each way; smallest wins where largest is less.
window_size size_within(window_size size, window_size smallest, window_size largest);
