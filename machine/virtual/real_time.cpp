#include "machine/virtual/real_time.h"

#include <optional>

ticks time_to_sleep(const keyboard& keys, ticks now, ticks t) {
    const std::optional<ticks> repeat = keys.next_repeat();
    return (repeat && *repeat < t ? *repeat : t) - now;
}

bool display_watch::changed(const vga& display, ticks now) {
    const ticks blink = display.graphics() ? 0 : now / (8 * ticks_per_frame);
    if (display.version() == version_ && blink == blink_) return false;
    version_ = display.version();
    blink_ = blink;
    return true;
}
