/*
 * Replays a script's keys and screenshots on a clock that is only a number, so nothing sleeps.
 * run_until jumps from event to event and fires each at its own time; run_until_key does the same
 * until a key arrives. Either can end the run by throwing power_off. Events still left when the
 * program ends go through program_ended.
 */
#include "machine/host/headless.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "machine/host/diagnostics.h"
#include "machine/host/picture.h"
#include "machine/host/stop_signals.h"
#include "machine/host/trace.h"

headless::headless(std::vector<script_event> events, std::string script)
    : events_(std::move(events)), script_(std::move(script)) {
    // With no events the machine goes off at 1000 ms; with a last event at 250 ms, at 1250 ms.
    off_at_ = (events_.empty() ? 0 : events_.back().at) + 1000 * ticks_per_ms;
}

void headless::fire(const script_event& event) {
    if (event.what == script_event::key) {
        if (event.word) pc_->press_key(*event.word);
    } else if (!write_png(capture(pc_->display, clock_), event.file)) {
        throw host_failure{"cannot write " + event.file + ": " + strerror(errno)};
    }
}

void headless::run_until(ticks t) {
    check_stop_signals();
    while (next_ < events_.size() && events_[next_].at <= t) {
        clock_ = events_[next_].at;
        fire(events_[next_++]);
    }
    // Tested after the loop: off_at_ lies past the last event, so each one has fired before the
    // throw.
    if (t >= off_at_) {
        clock_ = off_at_;
        throw power_off{timed_out};
    }
    clock_ = t;
}

void headless::run_until_key() {
    // Time passes event by event until a key is there, or the machine is switched off.
    while (pc_->keys.empty()) {
        // Each pass fires at least one event or throws, so the wait ends even if no key comes.
        run_until(next_ < events_.size() ? events_[next_].at : off_at_);
    }
}

void headless::program_ended() {
    for (; next_ < events_.size(); ++next_) {
        const script_event& event = events_[next_];
        if (event.what == script_event::key) {
            warn("%s:%d: the program has ended; the key is not pressed", script_.c_str(),
                 event.line);
            continue;
        }
        clock_ = event.at > clock_ ? event.at : clock_;
        fire(event);
    }
}

int run_headless(program_entry program, const std::vector<script_event>& events,
                 const char* trace_path, const std::string& script) {
    headless clock(events, script);
    trace_file trace(trace_path, false);
    const int status = virtual_pc(clock, trace.file(), program, stdout, trace.path()).run();
    trace.finish();
    return status;
}
