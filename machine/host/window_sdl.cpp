#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "machine/host/diagnostics.h"
#include "machine/host/key_words.h"
#include "machine/host/picture.h"
#include "machine/host/stop_signals.h"
#include "machine/host/trace.h"
#include "machine/host/virtual_pc.h"
#include "machine/host/window.h"

namespace {

using host_clock = std::chrono::steady_clock;

// The key word the BIOS would store for a host key press, if any.
std::optional<uint16_t> key_word_for(const SDL_Keysym& key) {
    modifier held = modifier::none;
    if (key.mod & KMOD_ALT) {
        held = modifier::alt;
    } else if (key.mod & KMOD_CTRL) {
        held = modifier::ctrl;
    } else if (key.mod & KMOD_SHIFT) {
        held = modifier::shift;
    }
    static constexpr struct {
        SDL_Keycode sym;
        const char* name;
    } named[] = {
        {SDLK_SPACE, "space"}, {SDLK_RETURN, "enter"},  {SDLK_KP_ENTER, "enter"},
        {SDLK_ESCAPE, "esc"},  {SDLK_TAB, "tab"},       {SDLK_BACKSPACE, "backspace"},
        {SDLK_UP, "up"},       {SDLK_DOWN, "down"},     {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"}, {SDLK_HOME, "home"},     {SDLK_END, "end"},
        {SDLK_PAGEUP, "pgup"}, {SDLK_PAGEDOWN, "pgdn"}, {SDLK_INSERT, "ins"},
        {SDLK_DELETE, "del"},  {SDLK_F1, "f1"},         {SDLK_F2, "f2"},
        {SDLK_F3, "f3"},       {SDLK_F4, "f4"},         {SDLK_F5, "f5"},
        {SDLK_F6, "f6"},       {SDLK_F7, "f7"},         {SDLK_F8, "f8"},
        {SDLK_F9, "f9"},       {SDLK_F10, "f10"},       {SDLK_F11, "f11"},
        {SDLK_F12, "f12"},
    };
    for (const auto& n : named) {
        if (n.sym == key.sym) return look_up_key(n.name, held).word;
    }
    if (key.sym < 0x21 || key.sym > 0x7E) return {};
    char c = static_cast<char>(key.sym);  // the key's label on the host's layout, unshifted
    if ((key.mod & KMOD_CAPS) && held == modifier::none && c >= 'a' && c <= 'z') c -= 0x20;
    return look_up_key(std::string_view(&c, 1), held).word;
}

class window : public front_end {
  public:
    window(SDL_Window* w, SDL_Renderer* r, SDL_Texture* t)
        : window_(w), renderer_(r), texture_(t) {}
    ~window() override {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    ticks now() const override {
        const int64_t ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(host_clock::now() - started_)
                .count();
        return ns / 1000 * ticks_per_us + ns % 1000 * ticks_per_us / 1000;
    }

    void run_until(ticks t) override {
        for (;;) {
            check_stop_signals();
            take_events();
            const ticks left = t - now();
            if (left <= 0) return;
            SDL_Event event;
            if (left >= ticks_per_ms) {
                if (SDL_WaitEventTimeout(&event, static_cast<int>(left / ticks_per_ms))) {
                    handle(event);
                }
            } else {
                // Less than a millisecond to go: sleep it off precisely rather than spin.
                std::this_thread::sleep_for(std::chrono::nanoseconds(left * 1000 / ticks_per_us));
            }
        }
    }

    void run_until_key() override {
        while (pc_->keys.empty()) {
            check_stop_signals();
            take_events();
            // Woken at least every 50 ms, so a stop signal is seen.
            SDL_Event event;
            if (pc_->keys.empty() && SDL_WaitEventTimeout(&event, 50)) handle(event);
        }
    }

    void frame_shown() override { stale_ = true; }

  private:
    void take_events() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (stale_) present();
    }

    void handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) throw power_off{0};  // the program ends at once
        if (event.type == SDL_KEYDOWN) {
            if (const std::optional<uint16_t> word = key_word_for(event.key.keysym)) {
                pc_->press_key(*word);
            }
        } else if (event.type == SDL_WINDOWEVENT) {
            stale_ = true;
        }
    }

    void present() {
        stale_ = false;
        const indexed_image image = capture(pc_->display, now());
        uint32_t* pixels;
        int pitch;
        if (SDL_LockTexture(texture_, nullptr, reinterpret_cast<void**>(&pixels), &pitch) != 0) {
            return;
        }
        uint32_t argb[256];
        for (int i = 0; i < 256; ++i) {
            const rgb6& c = image.colors[i];
            argb[i] = 0xFF000000u | static_cast<uint32_t>(dac_to_8bit(c.r)) << 16 |
                      static_cast<uint32_t>(dac_to_8bit(c.g)) << 8 | dac_to_8bit(c.b);
        }
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* from = &image.pixels[static_cast<size_t>(y) * image.width];
            for (int x = 0; x < image.width; ++x) pixels[y * (pitch / 4) + x] = argb[from[x]];
        }
        SDL_UnlockTexture(texture_);
        // Text mode's 640 x 400 fills the same 16:10 area as mode 13h's 320 x 200.
        const SDL_Rect shown = {0, 0, image.width, image.height};
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, &shown, nullptr);
        SDL_RenderPresent(renderer_);
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    host_clock::time_point started_ = host_clock::now();
    bool stale_ = true;
};

// The largest whole factor up to the one asked for at which the window fits the screen.
int fitting_scale(int wanted) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    int scale = wanted;
    while (scale > 1 && (320 * scale > usable.w || 200 * scale > usable.h)) --scale;
    return scale;
}

int cannot_open(const char* why) {
    fprintf(stderr,
            "%s: cannot open a window (%s); without one, run: %s --headless --script FILE\n",
            program_name, why, program_name);
    SDL_Quit();
    return 2;
}

// The X server went away, or the window with it: Xlib ends the process after this, so it
// says so in one line and exits itself. The trace is line-buffered, so it ends on a whole line.
int display_lost(Display*) {
    fprintf(stderr, "%s: the display went away\n", program_name);
    _exit(display_lost_status);
}

}  // namespace

int run_window(program_entry program, int scale, const char* trace_path) {
    // Signals are ours (they end the run with 128 + N); SDL would turn two of them into a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a display SDL falls back to drivers that show nothing; they run only when asked
    // for by name.
    const char* asked_for = getenv("SDL_VIDEODRIVER");
    const bool asked = asked_for && *asked_for;
    const auto set = [](const char* name) { return getenv(name) && *getenv(name); };
    if (!asked && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) return cannot_open("no display");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return cannot_open(SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!asked && driver != "x11" && driver != "wayland") {
        return cannot_open("no display");
    }
    if (driver == "x11") XSetIOErrorHandler(display_lost);
    scale = fitting_scale(scale);
    SDL_Window* w = SDL_CreateWindow(program_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     320 * scale, 200 * scale, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    SDL_Texture* t =
        r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 400)
          : nullptr;
    if (!t) {
        const std::string why = SDL_GetError();
        if (r) SDL_DestroyRenderer(r);
        if (w) SDL_DestroyWindow(w);
        return cannot_open(why.c_str());
    }
    // Never smaller than the picture, so nothing of it is ever cut off.
    SDL_SetWindowMinimumSize(w, 320, 200);
    SDL_RenderSetLogicalSize(r, 320, 200);
    SDL_RenderSetIntegerScale(r, SDL_TRUE);

    window front(w, r, t);
    // In real time the trace is followed as it grows, so each line goes out as it is written.
    trace_file trace(trace_path, true);
    const int status = virtual_pc(front, trace.file(), program, stdout, trace.path()).run();
    trace.finish();
    return status;
}
