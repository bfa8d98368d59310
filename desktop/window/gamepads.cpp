/*
 * Merges the open controllers into one set of buttons and one stick, and turns that into key
 * changes for the emulated keyboard. Controller events serve as a signal to read the whole state
 * again, through update; their own button or axis values are not used. A press that must be held
 * first produces no event when its time comes, so press_held has to be called as time passes, and
 * longest_wait keeps the caller's sleep short enough for that.
 */
#include "desktop/window/gamepads.h"

#include <algorithm>
#include <cstdlib>

namespace {

// SDL's buttons for the table's controls.
constexpr struct {
    SDL_GameControllerButton button;
    pad_control control;
} sdl_buttons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pad_control::up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad_control::down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad_control::left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad_control::right},
    {SDL_CONTROLLER_BUTTON_A, pad_control::south},
    {SDL_CONTROLLER_BUTTON_START, pad_control::start},
};

// While a controller is open, events are taken at least this often.
constexpr ticks controller_poll = 16 * ticks_per_ms;

}  // namespace

window_gamepads::window_gamepads() {
    // Without the subsystem (no joystick support here) the window simply has no controllers.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

window_gamepads::~window_gamepads() {
    for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
    // Quit only after a successful start, since SDL counts a subsystem's starts and stops; the
    // controllers are closed before it.
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool window_gamepads::handle(const SDL_Event& event, keyboard& keys, ticks t, bool paused) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while in the removal event it is an instance id. A
            // controller that fails to open is left out.
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
                open_.push_back(c);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // remove_if tests each element once, so each match is closed once. The update below
            // then drops whatever the departed controller held.
            open_.erase(std::remove_if(open_.begin(), open_.end(),
                                       [&](SDL_GameController* c) {
                                           if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                                   c)) != event.cdevice.which) {
                                               return false;
                                           }
                                           SDL_GameControllerClose(c);
                                           return true;
                                       }),
                        open_.end());
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            break;
        default:
            return false;
    }
    if (paused) {
        gamepad_key_change changes[gamepad_binding_count];
        apply_gamepad_changes(keys, changes, pad_.release(changes), t);
    } else {
        update(keys, t);
    }
    return true;
}

void window_gamepads::update(keyboard& keys, ticks t) {
    gamepad_state state;
    for (SDL_GameController* c : open_) {
        for (const auto& b : sdl_buttons) {
            if (SDL_GameControllerGetButton(c, b.button)) state.buttons |= pad_bit(b.control);
        }
        const float x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
        const float y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
        // The stick pushed furthest wins on each axis separately, so a resting controller cannot
        // cancel another's; a tie keeps the earlier one.
        if (std::abs(x) > std::abs(state.stick_x)) state.stick_x = x;
        if (std::abs(y) > std::abs(state.stick_y)) state.stick_y = y;
    }
    gamepad_key_change changes[gamepad_binding_count];
    apply_gamepad_changes(keys, changes, pad_.update(state, t, changes), t);
}

void window_gamepads::press_held(keyboard& keys, ticks t) {
    ticks due = 0;
    if (pad_.hold_pending(due) && t >= due) update(keys, t);
}

ticks window_gamepads::longest_wait(ticks t) const {
    ticks due = 0;
    const ticks polled = open_.empty() ? 3600 * 1000 * ticks_per_ms : controller_poll;
    // With a controller open, a hold due in 5 ms gives 5 ms, one due in 40 gives 16, and one
    // overdue gives 0.
    return pad_.hold_pending(due) ? std::clamp<ticks>(due - t, 0, polled) : polled;
}
