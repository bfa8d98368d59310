// The window's size and fullscreen under a window manager, under none, and under one that came
// or went while the window was open.
#pragma once

#include <SDL.h>

#include "desktop/window/geometry.h"

// Fullscreen at the size of the window's display, and back. On X the window manager is asked
// without waiting for its answer (SDL waits up to 100 ms, which would stall the machine), and
// where none runs, the window itself covers the display and says so in its _NET_WM_STATE, as a
// window manager started later expects; back from covering, it is put where it was whether one
// runs by then or not. Elsewhere SDL does it. Either way the picture follows the window's real
// size.
class fullscreen_switch {
  public:
    explicit fullscreen_switch(SDL_Window* window) : window_(window) {}
    void set(bool full);
    bool on() const { return on_; }

  private:
    void cover_display(bool full);

    SDL_Window* window_;
    bool on_ = false;
    bool covering_ = false;   // fullscreen made by the window itself, not a window manager
    SDL_Rect windowed_ = {};  // where the window was before it went fullscreen
};

// The window's size limits: at least the picture at 1x (320 x 240 in 4:3, 320 x 200 else), so
// none of it is cut off, and at most what the displays cover together, which bounds the buffers
// drawn at its size. Window managers are told them once, by set_size_limits.
void set_size_limits(SDL_Window* window, picture_shape shape);
// Where no window manager runs on X, a size outside them is put back; SDL takes the size asked
// for as the window's at once, so nothing is drawn at the one refused. A window manager's size
// stands: the picture is fitted to whatever size the window has.
void keep_size_limits(SDL_Window* window);

// The X server clears the window to black whenever its size changes, rather than showing the
// old picture at the new size or origin until the next one is drawn.
void clear_on_resize(SDL_Window* window);
