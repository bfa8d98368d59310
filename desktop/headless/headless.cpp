#include "desktop/headless/headless.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <optional>

#include "desktop/files/console.h"
#include "desktop/files/gif_recording.h"
#include "desktop/files/png_file.h"
#include "desktop/files/quoted.h"
#include "desktop/files/trace.h"
#include "desktop/stop_signals.h"
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/virtual_pc.h"

headless::headless(std::vector<script_event> events, std::string script)
    : events_(std::move(events)), script_(std::move(script)) {
    off_at_ = (events_.empty() ? 0 : events_.back().at) + 1000 * ticks_per_ms;
}

void headless::fire(const script_event& event) {
    switch (event.what) {
        case script_event::key:
            if (event.word) keys_->press(*event.word);
            break;
        case script_event::key_down:
            keys_->key_down(event.key_id, event.word, clock_);
            break;
        case script_event::key_up:
            keys_->key_up(event.key_id);
            break;
        case script_event::shot:
            if (!write_png(capture(*display_, clock_), event.file)) {
                throw host_failure{"cannot write " + quoted_name(event.file) + ": " +
                                   strerror(errno)};
            }
            break;
    }
}

ticks headless::next_due() const {
    const ticks event_at = next_ < events_.size() ? events_[next_].at : off_at_;
    const std::optional<ticks> repeat_at = keys_->next_repeat();
    return repeat_at && *repeat_at < event_at ? *repeat_at : event_at;
}

void headless::run_until(ticks t) {
    check_stop_signals();
    check_console();
    note_text_screen();
    // Script events and the keyboard's repeats in time order; at the same moment the event
    // comes first, so a key released just as it would repeat does not.
    for (;;) {
        const ticks event_at = next_ < events_.size() ? events_[next_].at : off_at_ + 1;
        const std::optional<ticks> repeat_at = keys_->next_repeat();
        if (repeat_at && *repeat_at < event_at && *repeat_at <= t) {
            clock_ = *repeat_at;
            keys_->deliver_repeats(clock_);
        } else if (event_at <= t && next_ < events_.size()) {
            clock_ = event_at;
            fire(events_[next_++]);
        } else {
            break;
        }
    }
    if (t >= off_at_) {
        clock_ = off_at_;
        throw power_off{timed_out};
    }
    clock_ = t;
}

void headless::run_until_key() {
    // Time passes event by event until a key is there, or the machine is switched off.
    while (keys_->empty()) run_until(next_due());
}

void headless::frame_shown() {
    if (recording_ && display_->graphics())
        recording_->add_frame(capture(*display_, clock_), clock_);
}

void headless::note_text_screen() {
    // The text screen has no frames: it is recorded whenever it has changed when time passes.
    if (recording_ && text_screen_.changed(*display_)) {
        recording_->add_frame(capture(*display_, clock_), clock_);
    }
}

void headless::program_ended() {
    check_console();
    note_text_screen();
    for (; next_ < events_.size(); ++next_) {
        // The shots after the end may be many: a stop signal still stops them.
        check_stop_signals();
        const script_event& event = events_[next_];
        if (event.what == script_event::key || event.what == script_event::key_down) {
            warn("%s:%d: the program has ended; the key is not pressed", script_.c_str(),
                 event.line);
            continue;
        }
        if (event.what == script_event::key_up) continue;
        clock_ = event.at > clock_ ? event.at : clock_;
        fire(event);
    }
}

namespace {

// Finishes the recording of a run that failed: the failure that ended the run is the one
// reported; a recording that cannot be finished says so on a line of its own.
void finish_after_failure(gif_recording& recording, ticks t) {
    try {
        recording.finish(t);
    } catch (const host_failure& failure) {
        warn("%s", failure.what.c_str());
    }
}

}  // namespace

int run_headless(program_entry program, const std::vector<script_event>& events,
                 const char* trace_path, const std::string& script, const char* record_path) {
    headless front(events, script);
    trace_file trace(trace_path, false);
    std::optional<gif_recording> recording;
    if (record_path) recording.emplace(record_path);
    virtual_pc pc(front, trace.file(), program, console_stream(), trace.path());
    front.record(recording ? &*recording : nullptr);
    int status;
    try {
        try {
            status = pc.run();
        } catch (const power_off& off) {
            status = off.status;  // stopped during the shots after the program's end
        }
        check_console();
    } catch (const host_failure&) {
        // Whatever ends the run, the recording so far is a whole GIF.
        if (recording) finish_after_failure(*recording, front.now());
        throw;
    }
    if (recording) recording->finish(front.now());
    trace.finish();
    return status;
}
