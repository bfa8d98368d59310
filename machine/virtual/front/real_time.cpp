/*
 * Paces machine time by sleeping in steps, taking events and rereading the clock between them.
 */
#include "machine/virtual/front/real_time.h"

#include <optional>

ticks time_to_sleep(const keyboard& keys, ticks now, ticks t) {
    const std::optional<ticks> repeat = keys.next_repeat();
    return (repeat && *repeat < t ? *repeat : t) - now;
}

sleep_plan plan_sleep(ticks wake, ticks grain, ticks slack) {
    if (wake <= 0) return {0, 0};
    // With grain and slack of 1 ms, a wake of 5.3 ms gives 4 ms coarse and 1.3 ms rest.
    const ticks coarse = wake > slack ? (wake - slack) / grain * grain : 0;
    return {coarse, wake - coarse};
}

void real_time_front_end::run_until(ticks t) {
    for (;;) {
        // Comes before the time check, so events are taken even when t has already passed.
        take_events();
        if (t - now() <= 0) return;
        sleep_for(paused() ? paused_wake : time_to_sleep(*keys_, now(), t));
    }
}
