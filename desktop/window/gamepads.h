// Game controllers in the window, through SDL's game controller API, as keys by the front-end
// kit's one table (machine/virtual/front/gamepad_map.h): d-pad and left stick w a d x with the
// PC's repeat, south "c", Start held a second "b". Every controller SDL knows is opened as it
// comes; their controls are taken together.
#pragma once

#include <SDL.h>

#include <vector>

#include "machine/virtual/front/gamepad_map.h"
#include "machine/virtual/keyboard.h"

class window_gamepads {
  public:
    window_gamepads();
    ~window_gamepads();
    window_gamepads(const window_gamepads&) = delete;
    window_gamepads& operator=(const window_gamepads&) = delete;

    // Takes a controller event (returns false for any other); its keys go to keys at t, unless
    // paused (then the controls are only noted).
    bool handle(const SDL_Event& event, keyboard& keys, ticks t, bool paused);
    // Presses what waited for its hold (Start) once t reaches it.
    void press_held(keyboard& keys, ticks t);
    // How long a wait from t may last: until a pending hold, or briefly while controllers are
    // open, so that their events are taken where the window waits for X alone.
    ticks longest_wait(ticks t) const;
    bool any() const { return !open_.empty(); }

  private:
    void update(keyboard& keys, ticks t);

    bool started_ = false;
    std::vector<SDL_GameController*> open_;
    gamepad_keys pad_;
};
