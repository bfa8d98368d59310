// The SDL side of the window that is not its loop: SDL's video started with only what a window
// needs, handles that clean up after themselves, the renderer's choice, and what happens when
// the X display goes away under the program (its size and fullscreen: fullscreen.h).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

struct sdl_deleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
using window_handle = std::unique_ptr<SDL_Window, sdl_deleter>;
using renderer_handle = std::unique_ptr<SDL_Renderer, sdl_deleter>;
using texture_handle = std::unique_ptr<SDL_Texture, sdl_deleter>;

// SDL's video subsystem for as long as this lives. It starts only with a display to show on:
// SDL's offscreen and dummy drivers run only when SDL_VIDEODRIVER names them.
class sdl_video {
  public:
    sdl_video();
    ~sdl_video();
    sdl_video(const sdl_video&) = delete;
    sdl_video& operator=(const sdl_video&) = delete;

    // Empty when started; else why not.
    const std::string& failure() const { return failure_; }
    bool x11() const { return x11_; }

  private:
    bool started_ = false;
    bool x11_ = false;
    std::string failure_;
};

// The window, titled name until the loop sets its title: at the largest scale up to the one
// asked for at which it fits the screen (said in a line when that is less), 4:3 (aspect) or
// 16:10, within its size limits (set_size_limits); hidden until SDL_ShowWindow. Null when SDL
// cannot make one.
window_handle open_window(const char* name, int scale, bool aspect);

// The renderer: accelerated where there is a GPU to accelerate it, else SDL's software one
// (also where the accelerated one would be a software rasteriser).
renderer_handle create_renderer(SDL_Window* window);

// A wait for the window's next event to the nanosecond, on X (SDL's own wait counts whole
// milliseconds): one wake-up a wait, never late by more than the kernel's timer slack.
class x_event_wait {
  public:
    explicit x_event_wait(SDL_Window* window);
    // False where the window is not on X: SDL_WaitEventTimeout it is.
    bool available() const { return display_ != nullptr; }
    // Until an event is there to take, or ns have passed. False when the time ran out with
    // nothing from the X server, so there is nothing new to take.
    bool sleep(int64_t ns);

  private:
    struct _XDisplay* display_ = nullptr;
};

// When the X server ends or the window is destroyed under the program, Xlib would end the
// process: last_words runs first (it may finish files, but make no X call), then one line is
// said and the process exits with display_lost_status.
using last_words_routine = void (*)(void* context);
void watch_display(SDL_Window* window, last_words_routine last_words, void* context);
// The window is about to go: nothing more to watch.
void stop_watching_display();
