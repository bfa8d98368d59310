// The window's loop: take the host's events, let machine time pass in real time, and present
// what the display shows when it changed. Keys, geometry, title, files and the SDL side each
// live in a file of their own in desktop/window/.
#include <SDL.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "desktop/files/console.h"
#include "desktop/files/trace.h"
#include "desktop/stop_signals.h"
#include "desktop/window/captures.h"
#include "desktop/window/fullscreen.h"
#include "desktop/window/gamepads.h"
#include "desktop/window/keys.h"
#include "desktop/window/picture.h"
#include "desktop/window/sdl_x11.h"
#include "desktop/window/title.h"
#include "desktop/window/window.h"
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/front/presenting.h"
#include "machine/virtual/front/real_time.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/virtual_pc.h"

namespace {

using host_clock = std::chrono::steady_clock;

constexpr ticks pointer_rest = 1000 * ticks_per_ms;  // the pointer hides after this still
constexpr ticks pump_at_least = 250 * ticks_per_ms;  // how often events are taken, at least

class window : public real_time_front_end {
  public:
    window(window_handle w, window_picture picture, const window_options& o)
        : window_(std::move(w)),
          picture_(std::move(picture)),
          options_(o),
          captures_(o.capture_dir),
          fullscreen_(window_.get()),
          x_wait_(window_.get()) {
        watch_display(window_.get(), last_words, this);
        clear_on_resize(window_.get());
        if (options_.fullscreen) fullscreen_.set(true);
        show_title();
    }
    ~window() override { stop_watching_display(); }
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    ticks now() const override { return clock_.at(host_now()); }

    void frame_shown() override {
        captures_.frame_shown(*display_, now());
        follow_recordings();
    }

    void record_run(const std::string& path) {
        captures_.record_run(path, *display_, now());
        show_title();
    }

    // The program ended or the machine went off: every recording finished.
    void finish_files() { captures_.finish(*display_, now()); }

    // The run ends on a failure or a stop: every recording is still finished, and one that
    // cannot be is said on a line of its own, after which the failure itself is reported.
    void finish_files_after_failure() {
        try {
            finish_files();
        } catch (const host_failure& failure) {
            warn("%s", failure.what.c_str());
        }
    }

  private:
    ticks host_now() const { return ticks_from_ns((host_clock::now() - started_).count()); }
    bool paused() const override { return clock_.paused(); }

    // On X, the window's own wait to the nanosecond; elsewhere SDL's, in whole milliseconds,
    // then a precise sleep for the rest under one.
    void sleep_for(ticks wake) override {
        wake = std::min(wake, pads_.longest_wait(now()));  // a controller's hold, its events
        if (x_wait_.available()) {
            wait_for_events(wake);
            return;
        }
        const sleep_plan plan = plan_sleep(wake);
        if (plan.coarse > 0) {
            wait_for_events(plan.coarse);
        } else if (plan.rest > 0) {
            const timespec rest = {0, static_cast<long>(plan.rest * 1000 / ticks_per_us)};
            nanosleep(&rest, nullptr);
        }
    }

    void take_events() override {
        check_stop_signals();
        check_console();
        // A wake-up with nothing from the X server skips SDL's event pump (most of a wake-up's
        // cost), but never for long.
        if (events_due_ || pads_.any() || host_now() - pumped_ >= pump_at_least) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            pumped_ = host_now();
        }
        events_due_ = !x_wait_.available();
        if (!clock_.paused()) {
            pads_.press_held(*keys_, now());
            keys_->deliver_repeats(now());
        }
        show_pointer_while_moving();
        if (const indexed_image* picture = shown_.take(*display_, now())) {
            picture_.present(*picture, options_.aspect);
            captures_.note_text_screen(*display_, now());
            follow_recordings();
        }
    }

    // A recording that failed on its own (a clip on a full disk) is gone from the title, so
    // the recording key's next press is seen to start a new one.
    void follow_recordings() {
        if (captures_.changes() != titled_changes_) show_title();
    }

    // Sleeps for up to wake (whole milliseconds of it where SDL waits), or until an event
    // comes; sooner if the pointer is due to hide.
    void wait_for_events(ticks wake) {
        if (pointer_shown_ && !fullscreen_.on()) {
            wake = std::min(wake, std::max<ticks>(pointer_moved_ + pointer_rest - host_now(), 0));
        }
        if (x_wait_.available()) {
            events_due_ = x_wait_.sleep(wake * 1000 / ticks_per_us);
            return;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(wake / ticks_per_ms))) handle(event);
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                throw power_off{0};  // the program ends at once
            case SDL_KEYDOWN:
                // The keyboard makes its own repeats; the host's are not used.
                if (event.key.repeat) return;
                if (const window_command c = window_command_for(event.key.keysym);
                    c != window_command::none) {
                    obey(c);
                } else if (!clock_.paused()) {  // keys typed while paused are lost
                    keys_->key_down(event.key.keysym.scancode, key_word_for(event.key.keysym),
                                    now());
                }
                return;
            case SDL_KEYUP:
                keys_->key_up(event.key.keysym.scancode);
                return;
            case SDL_MOUSEMOTION:
                pointer_moved_ = host_now();
                return;
            case SDL_WINDOWEVENT:
                redraw_after(event.window.event);
                return;
            default:
                pads_.handle(event, *keys_, now(), clock_.paused());
                return;
        }
    }

    // Drawn again only when the window's picture was lost: a window manager moves and sizes
    // the window in steps, and a picture drawn at the old size after its resize would show
    // there, cropped (moved, the window keeps its picture; sized, the X server clears it).
    void redraw_after(uint8_t window_event) {
        switch (window_event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                keep_size_limits(window_.get());
                shown_.invalidate();
                return;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                shown_.invalidate();
                return;
            default:
                return;
        }
    }

    void obey(window_command command) {
        switch (command) {
            case window_command::fullscreen:
                fullscreen_.set(!fullscreen_.on());  // drawn again once the size changes
                return;
            case window_command::screenshot:
                captures_.save_screenshot(*display_, now());
                return;
            case window_command::record_clip:
                captures_.toggle_clip(*display_, now());
                show_title();
                return;
            case window_command::pause:
                if (clock_.paused()) {
                    clock_.resume(host_now());
                } else {
                    clock_.pause(host_now());
                }
                show_title();
                return;
            case window_command::none:
                return;
        }
    }

    void show_title() {
        titled_changes_ = captures_.changes();
        const window_state state = {clock_.paused(), captures_.recording()};
        SDL_SetWindowTitle(window_.get(), window_title(program_name, options_.keys, state).c_str());
    }

    // The pointer hides in fullscreen, and in a window once it has stood still a second.
    void show_pointer_while_moving() {
        const bool shown = !fullscreen_.on() && host_now() - pointer_moved_ < pointer_rest;
        if (shown == pointer_shown_) return;
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        pointer_shown_ = shown;
    }

    // The display went away: the recordings are finished before the process ends.
    static void last_words(void* self) {
        try {
            static_cast<window*>(self)->finish_files();
        } catch (const host_failure& failure) {
            warn("%s", failure.what.c_str());
        }
    }

    window_handle window_;
    window_picture picture_;
    window_options options_;
    window_captures captures_;
    fullscreen_switch fullscreen_;
    host_clock::time_point started_ = host_clock::now();
    x_event_wait x_wait_;
    machine_clock clock_;
    changed_picture shown_;
    window_gamepads pads_;
    bool events_due_ = true;   // events may be waiting to be taken
    ticks pumped_ = 0;         // host time events were last taken
    ticks pointer_moved_ = 0;  // host time of the pointer's last move
    bool pointer_shown_ = true;
    uint64_t titled_changes_ = 0;  // the recordings as the title shows them
};

int cannot_open(const std::string& why) {
    warn("cannot open a window (%s); without one, run: %s --headless --script FILE", why.c_str(),
         program_name);
    return 2;
}

}  // namespace

int run_window(program_entry program, const window_options& options, const char* trace_path) {
    // Sleeps end when asked, not up to the default 50 us later: the pace is kept by them.
    prctl(PR_SET_TIMERSLACK, 1000UL);
    const sdl_video video;
    if (!video.failure().empty()) return cannot_open(video.failure());
    window_handle w = open_window(program_name, options.scale, options.aspect);
    window_picture picture(w ? create_renderer(w.get()) : nullptr);
    if (!picture.ready()) return cannot_open(SDL_GetError());
    // The trace is opened while the window is still hidden: a FIFO that waits for its reader
    // shows no window that cannot be closed, and a stop signal ends the wait.
    // In real time the trace is followed as it grows, so each line goes out as it is written.
    trace_file trace(trace_path, true);
    SDL_ShowWindow(w.get());

    window front(std::move(w), std::move(picture), options);
    virtual_pc pc(front, trace.file(), program, console_stream(), trace.path());
    int status;
    try {
        if (options.record_path) front.record_run(options.record_path);
        status = pc.run();
        check_console();
    } catch (...) {
        front.finish_files_after_failure();
        throw;
    }
    front.finish_files();
    trace.finish();
    return status;
}
