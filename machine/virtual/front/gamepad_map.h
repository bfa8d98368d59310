// A game controller as keys, the same in the page (Gamepad API) and the window (SDL's game
// controller API): the d-pad and the left stick are w, a, d and x, held as keys are, so they
// repeat through the PC's typematic; the south button is "c"; Start is "b" only once held for
// a second, so that a slip never ends the program. One table, gamepad_bindings; a front-end
// hands gamepad_keys the controller's state whenever it reads it and applies the key changes.
#pragma once

#include <stdint.h>

#include "machine/virtual/keyboard.h"
#include "machine/virtual/ticks.h"

// The controls the table names, as bits of gamepad_state::buttons.
enum class pad_control : uint8_t { up, down, left, right, south, start };

constexpr uint32_t pad_bit(pad_control c) { return 1u << static_cast<unsigned>(c); }

// What a controller holds: its buttons (pad_bit of each control held) and its left stick, each
// axis from -1 to 1 (x right, y down, as both APIs give them).
struct gamepad_state {
    uint32_t buttons = 0;
    float stick_x = 0, stick_y = 0;
};

struct gamepad_binding {
    pad_control control;
    const char* key;  // the key's name, as look_up_key takes it
    ticks hold;       // how long the control is held before the key is pressed; 0: at once
};

// clang-format off
inline constexpr gamepad_binding gamepad_bindings[] = {
    {pad_control::up,    "w", 0},
    {pad_control::left,  "a", 0},
    {pad_control::right, "d", 0},
    {pad_control::down,  "x", 0},
    {pad_control::south, "c", 0},
    {pad_control::start, "b", 1000 * ticks_per_ms},
};
// clang-format on
inline constexpr int gamepad_binding_count = sizeof gamepad_bindings / sizeof gamepad_bindings[0];

// The buttons of the standard gamepad (the page's Gamepad API) by index: 0 south, 9 Start,
// 12-15 the d-pad.
// clang-format off
inline constexpr struct {
    int index;
    pad_control control;
} standard_gamepad_buttons[] = {
    {12, pad_control::up}, {13, pad_control::down}, {14, pad_control::left},
    {15, pad_control::right}, {0, pad_control::south}, {9, pad_control::start},
};
// clang-format on

// The controls of a standard gamepad's pressed buttons (bit i: button i).
uint32_t controls_of_standard_buttons(uint32_t pressed);

// How far the stick leans before it counts as the d-pad's direction.
inline constexpr float stick_dead_zone = 0.5f;

// The controls held: the buttons, and the stick's directions beyond its dead zone.
uint32_t controls_held(const gamepad_state& s);

// One key's change: binding's key (binding an index into gamepad_bindings) goes down (and
// repeats while held), goes up, or is pressed and let go at once.
enum class pad_key_action : uint8_t { down, up, press };
struct gamepad_key_change {
    int binding;
    pad_key_action action;
};

class gamepad_keys {
  public:
    // The controller's state at t: the key changes since the last call, at most one a binding,
    // into changes; returns how many. A binding without a hold goes down with its control and
    // up when it is let go; one with a hold is pressed once its control has been held that
    // long (its key is never held, so it never repeats).
    int update(const gamepad_state& s, ticks t,
               gamepad_key_change (&changes)[gamepad_binding_count]);
    // When a control held now reaches its hold, if one waits for it.
    bool hold_pending(ticks& due) const;
    // Lets every key go (the controller went away): the changes, as update gives them.
    int release(gamepad_key_change (&changes)[gamepad_binding_count]);

  private:
    uint32_t held_ = 0;   // the controls held at the last update
    uint32_t down_ = 0;   // the bindings whose key is down (bit per binding)
    uint32_t fired_ = 0;  // the hold bindings pressed since their control went down
    ticks since_[gamepad_binding_count] = {};  // when each binding's control went down
};

// The keyboard's key id of a binding's key: negative, apart from every host key's.
constexpr int gamepad_key_id(int binding) { return -1 - binding; }

// Applies count changes to the keyboard at machine time t.
void apply_gamepad_changes(keyboard& keys, const gamepad_key_change* changes, int count, ticks t);
