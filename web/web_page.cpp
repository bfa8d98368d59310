// The web front-end: the program on the virtual PC in a page, compiled to WebAssembly. The
// program's waits yield to the browser (emscripten_sleep, with Asyncify). Machine time follows
// the page's clock on a fixed schedule: a wait ends at its machine time however late the
// browser's timer woke, and the next wait is that much shorter, so a late timer never makes the
// program miss a retrace and the pace stays the real one. Keys come from the page (page_key,
// called by its handlers on the picture) and repeat through the virtual keyboard's typematic.
// The picture goes to the page (Module.present) only when it changed. Built once a program,
// with PROGRAM_NAME and PROGRAM_ENTRY set.
#include <emscripten.h>
#include <stdint.h>

#include <optional>
#include <string_view>
#include <vector>

#include "machine/virtual/diagnostics.h"
#include "machine/virtual/front/gamepad_map.h"
#include "machine/virtual/front/pixels.h"
#include "machine/virtual/front/presenting.h"
#include "machine/virtual/front/real_time.h"
#include "machine/virtual/key_words.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/program_entry.h"
#include "machine/virtual/virtual_pc.h"
#include "web/page_keys.h"

// What the page is handed.
EM_JS(void, hand_picture,
      (const uint8_t* pixels, const uint32_t* rgba, int width, int height, const uint8_t* colors),
      { Module.present(HEAPU8, pixels, rgba, width, height, colors); });
EM_JS(void, tell_shown, (), { Module.shown(); });
EM_JS(void, tell_ended, (int code), { Module.ended(code); });
EM_JS(int, page_hidden, (), { return document.hidden; });
// Returns once the page is shown again.
// clang-format off
EM_ASYNC_JS(void, wait_until_shown, (), {
    await new Promise(shown => {
        const seen = () => {
            if (document.hidden) return;
            document.removeEventListener("visibilitychange", seen);
            shown();
        };
        document.addEventListener("visibilitychange", seen);
        seen();
    });
});
// clang-format on

namespace {

struct key_event {
    bool down;
    int key;  // which physical key: a hash of KeyboardEvent.code
    std::optional<uint16_t> word;
    ticks at;
};

// The page's key events on their way to the program's next wait: a fixed ring, so typing
// allocates nothing; events beyond it are dropped, as a keyboard controller drops them.
key_event pending[64];
unsigned pending_first = 0, pending_count = 0;

void push_key(const key_event& e) {
    if (pending_count == sizeof pending / sizeof pending[0]) return;
    pending[(pending_first + pending_count++) % (sizeof pending / sizeof pending[0])] = e;
}

// The keys the page holds down, so that all of them can be let go at once.
int held[16];
unsigned held_count = 0;

int key_id(std::string_view code) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : code) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int>(h & 0x7FFFFFFF);
}

// A timer later than this (a hidden page's timers run once a second) pauses the machine
// instead: it does not race through the time it missed.
constexpr ticks longest_late = 100 * ticks_per_ms;

// Where in the frame the beam is when the page's machine powers on: on the line above the
// retrace, where a program started on a real PC may find it, so that the program's first frame
// is shown at once instead of most of a frame (13 ms) later.
constexpr ticks power_on = (retrace_first_line - 1) * ticks_per_line;

class page : public real_time_front_end {
  public:
    // Room for the largest picture, the text screen, from the start: the buffers never move,
    // and the fixed heap is never left fragmented by their growing.
    page() : epoch_(emscripten_get_now()) { rgba_.reserve(largest_picture); }

    ticks now() const override { return machine_; }

    // Machine time of the page's clock now, never beyond the wait in progress.
    ticks machine_time_now() const {
        const ticks real = real_now();
        return real < machine_ ? machine_ : real > due_ ? due_ : real;
    }

    void frame_shown() override { tell_shown(); }

    // The display as the program left it: the text screen, cursor and all.
    void program_ended() override {
        shown_.invalidate();
        present_if_changed();
    }

  private:
    // Machine time moves on by the whole step when its wait ends, however late that is.
    void sleep_for(ticks step) override {
        due_ = machine_ + (step > 0 ? step : 0);
        sleep_until(due_);
        machine_ = due_;
    }

    // The page's clock since power-on, and machine time by it, which stands still while the
    // page is hidden. Out of line: a double's conversion to ticks is long in WebAssembly.
    [[gnu::noinline]] ticks host_now() const {
        return power_on + static_cast<ticks>((emscripten_get_now() - epoch_) * ticks_per_ms);
    }
    ticks real_now() const { return clock_.at(host_now()); }

    // Sleeps until machine time due comes on the page's clock. A wait that ends shortly before
    // a retrace sleeps on to the retrace's start, where the program, which polls for it next,
    // shows its frame: one wake-up a pass instead of two. Machine time is unaffected.
    void sleep_until(ticks due) {
        constexpr ticks retrace_start = retrace_first_line * ticks_per_line;
        const ticks retrace =
            (due - retrace_start + ticks_per_frame - 1) / ticks_per_frame * ticks_per_frame +
            retrace_start;
        const ticks wake = retrace - due < 8 * ticks_per_ms ? retrace : due;
        const ticks left = wake - real_now();
        if (left > 0) {
            // Whole milliseconds, rounded up; the next wait absorbs what the timer is late.
            emscripten_sleep(static_cast<unsigned>((left + ticks_per_ms - 1) / ticks_per_ms));
        }
        // Hidden, the machine pauses until the page is shown, and goes on from there.
        if (page_hidden()) {
            clock_.pause(host_now());
            wait_until_shown();
            clock_.resume(host_now());
        }
        // A wait that ended that late counts as a pause from where it was due.
        const ticks host = host_now(), late = clock_.at(host) - wake;
        if (late > longest_late) {
            clock_.pause(host - late);
            clock_.resume(host);
        }
    }

    void take_events() override {
        for (; pending_count; --pending_count) {
            const key_event& e = pending[pending_first];
            pending_first = (pending_first + 1) % (sizeof pending / sizeof pending[0]);
            if (e.down) {
                keys_->key_down(e.key, e.word, e.at > machine_ ? machine_ : e.at);
            } else {
                keys_->key_up(e.key);
            }
        }
        keys_->deliver_repeats(machine_);
        present_if_changed();
    }

    // Hands the picture to the page only when it changed (in text mode the cursor's blink
    // changes it too), so an idle page costs next to nothing; a held key allocates nothing.
    // The page puts the RGBA pixels made here straight on its canvas: compiled code makes them
    // in a fraction of the time the page's script would take, the first picture most of all.
    void present_if_changed() {
        const indexed_image* image = shown_.take(*display_, machine_);
        if (!image) return;
        for (int i = 0; i < 256; ++i) {
            const rgb6& c = image->colors[i];
            colors_[i * 3] = c.r;
            colors_[i * 3 + 1] = c.g;
            colors_[i * 3 + 2] = c.b;
        }
        if (rgba_.size() < image->pixels.size()) rgba_.resize(image->pixels.size());
        convert_pixels(*image, pixel_bytes::rgbx, rgba_.data());
        hand_picture(image->pixels.data(), rgba_.data(), image->width, image->height, colors_);
    }

    double epoch_;                // performance.now() at power-on, ms
    machine_clock clock_;         // paused while the page is hidden or its timer is far late
    ticks machine_ = power_on;    // machine time: where the last wait ended
    ticks due_ = power_on;        // where the wait in progress ends
    changed_picture shown_;       // the picture handed last, its buffer reused
    std::vector<uint32_t> rgba_;  // the same picture in RGBA, its buffer reused
    uint8_t colors_[256 * 3] = {};
};

page* running = nullptr;  // the machine's front-end while the program runs

// Where the page writes a key event's KeyboardEvent.key and .code, each ending in a zero byte.
char key_text[64];

// The controller's keys, as the keyboard's key events: a press is a key down and up at once.
gamepad_keys pad;

void push_gamepad_changes(const gamepad_key_change* changes, int count, ticks at) {
    for (int i = 0; i < count; ++i) {
        const int id = gamepad_key_id(changes[i].binding);
        if (changes[i].action != pad_key_action::up) {
            push_key({true, id,
                      look_up_key(gamepad_bindings[changes[i].binding].key, modifier::none).word,
                      at});
        }
        if (changes[i].action != pad_key_action::down) push_key({false, id, {}, 0});
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* page_key_text() { return key_text; }

// A key event on the picture, its key and code in key_text; modifiers: 1 Shift, 2 Ctrl, 4 Alt,
// 8 Meta. Returns whether the page takes it (cancels the browser's default). After the program
// ended nothing is taken.
EMSCRIPTEN_KEEPALIVE int page_key(int down, int modifiers, int repeat) {
    if (!running) return 0;
    const std::string_view key(key_text);
    const std::string_view code(key_text + key.size() + 1);
    const page_key_action action =
        decide_page_key({key, code, (modifiers & 1) != 0, (modifiers & 2) != 0,
                         (modifiers & 4) != 0, (modifiers & 8) != 0});
    if (!action.press) return 0;
    const int id = key_id(code);
    if (!down) {
        for (unsigned i = 0; i < held_count; ++i) {
            if (held[i] == id) held[i] = held[--held_count];
        }
        push_key({false, id, {}, 0});
    } else if (!repeat) {  // the virtual keyboard makes its own repeats
        if (held_count < sizeof held / sizeof held[0]) held[held_count++] = id;
        push_key({true, id, action.word, running->machine_time_now()});
    }
    return action.take;
}

// Every held key goes up: the page lost the focus or was hidden.
EMSCRIPTEN_KEEPALIVE void page_release_keys() {
    for (; held_count; --held_count) push_key({false, held[held_count - 1], {}, 0});
    gamepad_key_change changes[gamepad_binding_count];
    push_gamepad_changes(changes, pad.release(changes), 0);
}

// The controllers' state as the page read it: buttons pressed as bits of the standard
// gamepad's indices, the left stick's axes in thousandths.
EMSCRIPTEN_KEEPALIVE void page_gamepad(int buttons, int stick_x, int stick_y) {
    if (!running) return;
    const ticks at = running->machine_time_now();
    gamepad_key_change changes[gamepad_binding_count];
    const gamepad_state state{controls_of_standard_buttons(static_cast<uint32_t>(buttons)),
                              static_cast<float>(stick_x) / 1000,
                              static_cast<float>(stick_y) / 1000};
    push_gamepad_changes(changes, pad.update(state, at, changes), at);
}

}  // extern "C"

int main() {
    program_name = PROGRAM_NAME;
    page front;
    running = &front;
    const int status = virtual_pc(front, nullptr, PROGRAM_ENTRY).run();
    running = nullptr;
    tell_ended(status);
    return status;
}
