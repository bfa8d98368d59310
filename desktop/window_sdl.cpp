#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "desktop/gif_recording.h"
#include "desktop/png_file.h"
#include "desktop/stop_signals.h"
#include "desktop/trace.h"
#include "desktop/window.h"
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/key_words.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/real_time.h"
#include "machine/virtual/virtual_pc.h"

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
        {SDLK_SPACE, "space"}, {SDLK_RETURN, "enter"},  {SDLK_KP_ENTER, "kpenter"},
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
    // The keypad, with the host's NumLock.
    static constexpr struct {
        SDL_Keycode sym;
        const char* name;
    } keypad[] = {
        {SDLK_KP_0, "kp0"},        {SDLK_KP_1, "kp1"},      {SDLK_KP_2, "kp2"},
        {SDLK_KP_3, "kp3"},        {SDLK_KP_4, "kp4"},      {SDLK_KP_5, "kp5"},
        {SDLK_KP_6, "kp6"},        {SDLK_KP_7, "kp7"},      {SDLK_KP_8, "kp8"},
        {SDLK_KP_9, "kp9"},        {SDLK_KP_PERIOD, "kp."}, {SDLK_KP_DIVIDE, "kp/"},
        {SDLK_KP_MULTIPLY, "kp*"}, {SDLK_KP_MINUS, "kp-"},  {SDLK_KP_PLUS, "kp+"},
    };
    for (const auto& k : keypad) {
        if (k.sym == key.sym) return look_up_key(k.name, held, key.mod & KMOD_NUM).word;
    }
    if (key.sym < 0x21 || key.sym > 0x7E) return {};
    char c = static_cast<char>(key.sym);  // the key's label on the host's layout, unshifted
    // Caps Lock turns letters to capitals, and Shift turns them back, as on a PC.
    if ((key.mod & KMOD_CAPS) && c >= 'a' && c <= 'z') {
        if (held == modifier::none) {
            c = static_cast<char>(c - 0x20);
        } else if (held == modifier::shift) {
            held = modifier::none;
        }
    }
    return look_up_key(std::string_view(&c, 1), held).word;
}

// The picture's shape: 320 x 200 shown 4:3 (pixels 1.2 times as tall as wide, as on a monitor
// of the time) or 16:10 (square pixels).
struct shape {
    int width, height;
};
shape picture_shape(bool aspect) { return aspect ? shape{4, 3} : shape{16, 10}; }

class window : public front_end {
  public:
    window(SDL_Window* w, SDL_Renderer* r, SDL_Texture* t, const window_options& options)
        : window_(w), renderer_(r), frame_(t), options_(options) {}
    ~window() override {
        if (recording_) finish_recording();
        if (prescaled_) SDL_DestroyTexture(prescaled_);
        SDL_DestroyTexture(frame_);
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
            if (t - now() <= 0) return;
            // Sleep until t, or the next key repeat, or an event.
            const ticks wake = time_to_sleep(*keys_, now(), t);
            SDL_Event event;
            if (wake >= ticks_per_ms) {
                // Whole milliseconds, rounded up: one wake-up a wait. Waking a little late is
                // harmless, since the VGA's status is read as it was at its edge.
                const int ms = static_cast<int>((wake + ticks_per_ms - 1) / ticks_per_ms);
                if (SDL_WaitEventTimeout(&event, ms)) handle(event);
            } else if (wake > 0) {
                // Less than a millisecond to go: sleep it off precisely rather than spin.
                std::this_thread::sleep_for(std::chrono::nanoseconds(wake * 1000 / ticks_per_us));
            }
        }
    }

    void run_until_key() override {
        while (keys_->empty()) run_until(now() + 50 * ticks_per_ms);
    }

    void program_ended() override {
        if (recording_) finish_recording();
    }

    // Starts a recording to path (for --record), with what the display shows now.
    void record(const std::string& path) {
        recording_.emplace(path);
        if (display_->graphics()) recording_->add_frame(capture(*display_, now()), now());
    }

    void frame_shown() override {
        if (recording_ && display_->graphics()) {
            recording_->add_frame(capture(*display_, now()), now());
        }
    }

    SDL_Renderer* renderer() const { return renderer_; }

  private:
    void take_events() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        keys_->deliver_repeats(now());
        present_if_changed();
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                throw power_off{0};  // the program ends at once
            case SDL_KEYDOWN:
                // The keyboard makes its own repeats; the host's are not used.
                if (event.key.repeat || hotkey(event.key.keysym)) return;
                keys_->key_down(event.key.keysym.scancode, key_word_for(event.key.keysym), now());
                return;
            case SDL_KEYUP:
                keys_->key_up(event.key.keysym.scancode);
                return;
            case SDL_WINDOWEVENT:
                shown_.invalidate();
                return;
            default:
                return;
        }
    }

    // The window's own keys, which never reach the program: Alt+Enter and F11 fullscreen,
    // Ctrl+F5 a screenshot, Ctrl+Alt+F5 starts or stops a recording.
    bool hotkey(const SDL_Keysym& key) {
        const bool alt = key.mod & KMOD_ALT, ctrl = key.mod & KMOD_CTRL;
        if ((alt && !ctrl && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) ||
            (key.sym == SDLK_F11 && !alt && !ctrl)) {
            const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            shown_.invalidate();
            return true;
        }
        if (key.sym != SDLK_F5 || !ctrl) return false;
        if (alt) {
            if (recording_) {
                finish_recording();
            } else {
                record(next_capture_name("gif"));
                warn("recording %s (Ctrl+Alt+F5 stops)", recording_->path().c_str());
            }
        } else {
            const std::string name = next_capture_name("png");
            if (write_png(capture(*display_, now()), name)) {
                warn("saved %s", name.c_str());
            } else {
                warn("cannot write %s: %s", name.c_str(), strerror(errno));
            }
        }
        return true;
    }

    void finish_recording() {
        const std::string path = recording_->path();
        try {
            recording_->finish(now());
            warn("recorded %s", path.c_str());
        } catch (const host_failure& failure) {
            warn("%s", failure.what.c_str());
        }
        recording_.reset();
    }

    // demo_NNN.EXT in the capture folder, the first number not yet taken.
    std::string next_capture_name(const char* extension) const {
        for (int n = 0;; ++n) {
            char name[32];
            snprintf(name, sizeof name, "%s_%03d.%s", program_name, n, extension);
            std::string path = options_.capture_dir + "/" + name;
            if (access(path.c_str(), F_OK) != 0) return path;
        }
    }

    // Presents only when the picture changed (or the window needs it), so an idle demo costs
    // next to nothing; in text mode the cursor's blink is a change too.
    void present_if_changed() {
        if (shown_.changed(*display_, now())) present();
    }

    void present() {
        const indexed_image image = capture(*display_, now());
        uint32_t* pixels;
        int pitch;
        if (SDL_LockTexture(frame_, nullptr, reinterpret_cast<void**>(&pixels), &pitch) != 0) {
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
        SDL_UnlockTexture(frame_);

        // The largest rectangle of the picture's shape that fits the window, centred.
        int w, h;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const shape s = picture_shape(options_.aspect);
        SDL_Rect to = {0, 0, w, w * s.height / s.width};
        if (to.h > h) to = {0, 0, h * s.width / s.height, h};
        to.x = (w - to.w) / 2;
        to.y = (h - to.h) / 2;
        // Crisp pixels without uneven rows: a whole-number prescale with nearest pixels to at
        // least the size shown, then one smooth scale to it. Text mode's 640 x 400 fills the
        // same area as mode 13h's 320 x 200.
        const SDL_Rect source = {0, 0, image.width, image.height};
        const int factor = std::max(1, (to.h + image.height - 1) / image.height);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (prescale_to(image.width * factor, image.height * factor)) {
            SDL_SetRenderTarget(renderer_, prescaled_);
            SDL_RenderCopy(renderer_, frame_, &source, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, prescaled_, nullptr, &to);
        } else {
            SDL_RenderCopy(renderer_, frame_, &source, &to);
        }
        SDL_RenderPresent(renderer_);
    }

    // A render target of w x h, smoothly scaled when drawn; false if the renderer has none.
    bool prescale_to(int w, int h) {
        if (prescaled_ && prescaled_w_ == w && prescaled_h_ == h) return true;
        if (prescaled_) SDL_DestroyTexture(prescaled_);
        prescaled_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!prescaled_) return false;
        SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
        prescaled_w_ = w;
        prescaled_h_ = h;
        return true;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* frame_;  // the display's picture, one texel a pixel
    SDL_Texture* prescaled_ = nullptr;
    int prescaled_w_ = 0, prescaled_h_ = 0;
    window_options options_;
    std::optional<gif_recording> recording_;
    host_clock::time_point started_ = host_clock::now();
    display_watch shown_;
};

// The largest whole factor up to the one asked for at which the window fits the screen.
int fitting_scale(int wanted, shape s) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    int scale = wanted;
    while (scale > 1 && (320 * scale > usable.w || 320 * scale * s.height / s.width > usable.h)) {
        --scale;
    }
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
[[noreturn]] void display_gone() {
    fprintf(stderr, "%s: the display went away\n", program_name);
    _exit(display_lost_status);
}
int display_lost(Display* /*display*/) { display_gone(); }
// A request on our window failing because it no longer exists means it was destroyed under us;
// other errors (SDL's own, harmless ones, on other resources) are passed over.
XID our_window = 0;  // the X window the program shows in
int display_error(Display* /*display*/, XErrorEvent* error) {
    const bool ours = our_window != 0 && error->resourceid == our_window;
    if (ours && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        display_gone();
    }
    return 0;
}

// A software rasteriser (Mesa's llvmpipe) behind SDL's OpenGL renderer costs far more than
// SDL's own software renderer for a picture this size.
bool gl_is_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using get_string = const unsigned char* (*)(unsigned);
    const auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = gl_get_string ? gl_get_string(0x1F01) : nullptr;  // GL_RENDERER
    const std::string renderer_name = name ? reinterpret_cast<const char*>(name) : "";
    return renderer_name.find("llvmpipe") != std::string::npos ||
           renderer_name.find("softpipe") != std::string::npos ||
           renderer_name.find("swrast") != std::string::npos;
}

// The renderer: accelerated where there is a GPU to accelerate it, else SDL's software one.
SDL_Renderer* create_renderer(SDL_Window* w) {
    const bool gpu = access("/dev/dri", F_OK) == 0;
    if (gpu && !getenv("SDL_RENDER_DRIVER")) {
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
        if (r && !gl_is_software(r)) return r;
        if (r) SDL_DestroyRenderer(r);
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r =
        SDL_CreateRenderer(w, -1, getenv("SDL_RENDER_DRIVER") ? 0 : SDL_RENDERER_SOFTWARE);
    return r ? r : SDL_CreateRenderer(w, -1, 0);
}

SDL_Renderer* current_renderer = nullptr;

}  // namespace

SDL_Renderer* window_renderer() { return current_renderer; }

int run_window(program_entry program, const window_options& options, const char* trace_path) {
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
    if (!asked && driver != "x11" && driver != "wayland") return cannot_open("no display");
    if (driver == "x11") {
        XSetIOErrorHandler(display_lost);
        XSetErrorHandler(display_error);
    }
    const shape s = picture_shape(options.aspect);
    const int scale = fitting_scale(options.scale, s);
    const std::string title = std::string(program_name) +
                              " - Alt+Enter fullscreen, Ctrl+F5 screenshot, Ctrl+Alt+F5 record";
    SDL_Window* w = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
        320 * scale * s.height / s.width,
        SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    SDL_Renderer* r = w ? create_renderer(w) : nullptr;
    SDL_Texture* t =
        r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 400)
          : nullptr;
    if (!t) {
        const std::string why = SDL_GetError();
        if (r) SDL_DestroyRenderer(r);
        if (w) SDL_DestroyWindow(w);
        return cannot_open(why.c_str());
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SysWMinfo system = {};
    SDL_VERSION(&system.version);
    if (driver == "x11" && SDL_GetWindowWMInfo(w, &system)) our_window = system.info.x11.window;
    // Never smaller than the picture, so nothing of it is ever cut off.
    SDL_SetWindowMinimumSize(w, 320, 320 * s.height / s.width);

    window front(w, r, t, options);
    current_renderer = r;
    // In real time the trace is followed as it grows, so each line goes out as it is written.
    trace_file trace(trace_path, true);
    virtual_pc pc(front, trace.file(), program, stdout, trace.path());
    if (options.record_path) front.record(options.record_path);
    const int status = pc.run();
    current_renderer = nullptr;
    trace.finish();
    return status;
}
