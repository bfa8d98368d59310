/*
 * Timing arithmetic for real-time front-ends: the free functions work from their arguments alone,
 * while the clock and the watch remember earlier calls.
 */
#include "machine/virtual/real_time.h"

#include <optional>

ticks time_to_sleep(const keyboard& keys, ticks now, ticks t) {
    const std::optional<ticks> repeat = keys.next_repeat();
    return (repeat && *repeat < t ? *repeat : t) - now;
}

sleep_plan plan_sleep(ticks wake) {
    if (wake <= 0) return {0, 0};
    return {static_cast<int>(wake / ticks_per_ms), wake % ticks_per_ms};
}

void machine_clock::pause(ticks host) {
    if (paused_) return;
    paused_ = true;
    paused_at_ = host;
}

void machine_clock::resume(ticks host) {
    if (!paused_) return;
    // Pauses add up: paused at 100 and resumed at 160, host time 200 reads as 140.
    paused_for_ += host - paused_at_;
    paused_ = false;
}

bool display_watch::changed(const vga& display, ticks now) {
    // Graphics modes have no blinking cursor, so time alone reports no change there.
    const ticks blink = display.graphics() ? 0 : now / (8 * ticks_per_frame);
    if (display.version() == version_ && blink == blink_) return false;
    version_ = display.version();
    blink_ = blink;
    return true;
}
