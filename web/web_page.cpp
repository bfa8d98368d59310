// The web front-end: the program on the virtual PC in a page, compiled to WebAssembly. Time is
// the page's clock; the program's waits yield to the browser (emscripten_sleep, with Asyncify),
// so it keeps its real pace. Keys come from the page's keyboard events, mapped to the same key
// words as the desktop's, and repeat through the virtual keyboard's typematic. The picture is
// handed to the page (Module.present) only when it changed. Built once a program, with
// PROGRAM_NAME and PROGRAM_ENTRY set.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <string.h>

#include <deque>
#include <optional>
#include <string>

#include "machine/virtual/diagnostics.h"
#include "machine/virtual/key_words.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/program_entry.h"
#include "machine/virtual/real_time.h"
#include "machine/virtual/virtual_pc.h"

namespace {

struct key_event {
    bool down;
    int key;  // which physical key: a hash of KeyboardEvent.code
    std::optional<uint16_t> word;
};

std::deque<key_event> pending_keys;  // from the page's handlers, taken in the program's waits

// KeyboardEvent.key of the keys that are not a character, as the desktop names them.
const char* named_key(const std::string& key) {
    static const struct {
        const char* page;
        const char* name;
    } names[] = {
        {" ", "space"},
        {"Enter", "enter"},
        {"Escape", "esc"},
        {"Tab", "tab"},
        {"Backspace", "backspace"},
        {"ArrowUp", "up"},
        {"ArrowDown", "down"},
        {"ArrowLeft", "left"},
        {"ArrowRight", "right"},
        {"Home", "home"},
        {"End", "end"},
        {"PageUp", "pgup"},
        {"PageDown", "pgdn"},
        {"Insert", "ins"},
        {"Delete", "del"},
        {"F1", "f1"},
        {"F2", "f2"},
        {"F3", "f3"},
        {"F4", "f4"},
        {"F5", "f5"},
        {"F6", "f6"},
        {"F7", "f7"},
        {"F8", "f8"},
        {"F9", "f9"},
        {"F10", "f10"},
        {"F11", "f11"},
        {"F12", "f12"},
    };
    for (const auto& n : names) {
        if (key == n.page) return n.name;
    }
    return nullptr;
}

// The key word the BIOS would store for a page key press: the same table as the desktop's.
// KeyboardEvent.key already holds Shift and Caps Lock (it is "D" for Shift+d).
std::optional<uint16_t> key_word_for(const EmscriptenKeyboardEvent& e, bool& known) {
    const std::string key = e.key, code = e.code;
    const modifier held = e.altKey ? modifier::alt : e.ctrlKey ? modifier::ctrl : modifier::none;
    // The keypad, by its place (KeyboardEvent.code); NumLock is on when a digit key gives a digit.
    static const struct {
        const char* code;
        const char* name;
    } keypad[] = {
        {"Numpad0", "kp0"},         {"Numpad1", "kp1"},        {"Numpad2", "kp2"},
        {"Numpad3", "kp3"},         {"Numpad4", "kp4"},        {"Numpad5", "kp5"},
        {"Numpad6", "kp6"},         {"Numpad7", "kp7"},        {"Numpad8", "kp8"},
        {"Numpad9", "kp9"},         {"NumpadDecimal", "kp."},  {"NumpadDivide", "kp/"},
        {"NumpadMultiply", "kp*"},  {"NumpadSubtract", "kp-"}, {"NumpadAdd", "kp+"},
        {"NumpadEnter", "kpenter"},
    };
    for (const auto& k : keypad) {
        if (code != k.code) continue;
        known = true;
        const bool numlock = key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || key[0] == '.');
        return look_up_key(k.name, held, numlock).word;
    }
    if (const char* name = named_key(key)) {
        known = true;
        return look_up_key(name, e.shiftKey && held == modifier::none ? modifier::shift : held)
            .word;
    }
    if (key.size() != 1 || key[0] < 0x21 || key[0] > 0x7E) return {};
    const key_lookup found = look_up_key(key, held);
    known = found.known;
    return found.word;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    bool known = false;
    const std::optional<uint16_t> word = key_word_for(*e, known);
    const int key = static_cast<int>(std::hash<std::string>{}(e->code) & 0x7FFFFFFF);
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        pending_keys.push_back({false, key, {}});
        return known;
    }
    // The virtual keyboard makes its own repeats; the browser's are not used.
    if (!e->repeat) pending_keys.push_back({true, key, word});
    // Keys the program may get are the page's; function keys without a word (F5, F11, F12)
    // and browser shortcuts stay the browser's.
    return word.has_value();
}

using page_clock = double;  // milliseconds, from performance.now()

class page : public front_end {
  public:
    page() : started_(emscripten_get_now()) {}

    ticks now() const override {
        return static_cast<ticks>((emscripten_get_now() - started_) * ticks_per_ms);
    }

    void run_until(ticks t) override {
        for (;;) {
            take_events();
            if (t - now() <= 0) return;
            const ticks wake = time_to_sleep(*keys_, now(), t);
            // Whole milliseconds, at least one: the browser runs its own work meanwhile.
            emscripten_sleep(static_cast<unsigned>(wake > 0 ? wake / ticks_per_ms : 0) + 1);
        }
    }

    void run_until_key() override {
        while (keys_->empty()) run_until(now() + 50 * ticks_per_ms);
    }

    void frame_shown() override {
        EM_ASM({
            if (Module.shown) Module.shown();
        });
    }

  private:
    void take_events() {
        while (!pending_keys.empty()) {
            const key_event e = pending_keys.front();
            pending_keys.pop_front();
            if (e.down) {
                keys_->key_down(e.key, e.word, now());
            } else {
                keys_->key_up(e.key);
            }
        }
        keys_->deliver_repeats(now());
        present_if_changed();
    }

    // Hands the picture to the page only when it changed (in text mode the cursor's blink
    // changes it too), so an idle page costs next to nothing.
    void present_if_changed() {
        if (!shown_.changed(*display_, now())) return;
        const indexed_image image = capture(*display_, now());
        uint8_t colors[256 * 3];
        for (int i = 0; i < 256; ++i) {
            colors[i * 3] = image.colors[i].r;
            colors[i * 3 + 1] = image.colors[i].g;
            colors[i * 3 + 2] = image.colors[i].b;
        }
        EM_ASM(
            {
                Module.present(HEAPU8.subarray($0, $0 + $1 * $2), $1, $2,
                               HEAPU8.subarray($3, $3 + 768));
            },
            image.pixels.data(), image.width, image.height, colors);
    }

    page_clock started_;
    display_watch shown_;
};

}  // namespace

int main() {
    program_name = PROGRAM_NAME;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, on_key);
    page front;
    const int status = virtual_pc(front, nullptr, PROGRAM_ENTRY).run();
    EM_ASM({ Module.ended($0); }, status);
    return status;
}
