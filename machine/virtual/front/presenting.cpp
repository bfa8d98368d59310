/*
 * Detects new output by comparing display version and blink phase with those last reported.
 */
#include "machine/virtual/front/presenting.h"

bool display_watch::changed(const vga& display, ticks now) {
    // Constant in graphics modes, so time alone is no change there.
    const ticks blink = display.graphics() ? 0 : now / (8 * ticks_per_frame);
    if (display.version() == version_ && blink == blink_) return false;
    version_ = display.version();
    blink_ = blink;
    return true;
}
