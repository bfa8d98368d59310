#include "machine/host/headless.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "machine/host/shot.h"
#include "machine/host/virtual_pc.h"

headless::headless(std::vector<script_event> events) : events_(std::move(events)) {
    off_at_ = (events_.empty() ? 0 : events_.back().at) + 1000 * ticks_per_ms;
}

void headless::fire(const script_event& event) {
    if (event.what == script_event::key) {
        if (event.word) pc_->press_key(*event.word);
    } else if (!write_png(capture(pc_->display), event.file)) {
        throw host_failure{"cannot write " + event.file + ": " + strerror(errno)};
    }
}

void headless::run_until(ticks t) {
    while (next_ < events_.size() && events_[next_].at <= t) {
        clock_ = events_[next_].at;
        fire(events_[next_++]);
    }
    if (t >= off_at_) {
        clock_ = off_at_;
        throw power_off{timed_out};
    }
    clock_ = t;
}

void headless::run_until_key() {
    // Time passes event by event until a key is there, or the machine is switched off.
    while (pc_->keys.empty()) {
        run_until(next_ < events_.size() ? events_[next_].at : off_at_);
    }
}

int run_headless(const std::vector<script_event>& events, FILE* trace) {
    headless clock(events);
    return virtual_pc(clock, trace).run();
}
