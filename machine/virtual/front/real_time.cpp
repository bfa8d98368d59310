#include "machine/virtual/front/real_time.h"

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
    paused_for_ += host - paused_at_;
    paused_ = false;
}

void real_time_front_end::run_until(ticks t) {
    for (;;) {
        take_events();
        if (t - now() <= 0) return;
        sleep_for(paused() ? paused_wake : time_to_sleep(*keys_, now(), t));
    }
}
