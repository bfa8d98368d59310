#include "desktop/window/keys.h"

#include <string_view>

#include "machine/virtual/key_words.h"

namespace {

struct named_key {
    SDL_Keycode sym;
    const char* name;
};

constexpr named_key named[] = {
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

// The keypad's keys, which follow the host's NumLock.
constexpr named_key keypad[] = {
    {SDLK_KP_0, "kp0"},        {SDLK_KP_1, "kp1"},      {SDLK_KP_2, "kp2"},
    {SDLK_KP_3, "kp3"},        {SDLK_KP_4, "kp4"},      {SDLK_KP_5, "kp5"},
    {SDLK_KP_6, "kp6"},        {SDLK_KP_7, "kp7"},      {SDLK_KP_8, "kp8"},
    {SDLK_KP_9, "kp9"},        {SDLK_KP_PERIOD, "kp."}, {SDLK_KP_DIVIDE, "kp/"},
    {SDLK_KP_MULTIPLY, "kp*"}, {SDLK_KP_MINUS, "kp-"},  {SDLK_KP_PLUS, "kp+"},
};

// One modifier counts, as in a script: Alt over Ctrl over Shift.
modifier held_modifier(Uint16 mod) {
    if (mod & KMOD_ALT) return modifier::alt;
    if (mod & KMOD_CTRL) return modifier::ctrl;
    if (mod & KMOD_SHIFT) return modifier::shift;
    return modifier::none;
}

}  // namespace

std::optional<uint16_t> key_word_for(const SDL_Keysym& key) {
    modifier held = held_modifier(key.mod);
    for (const auto& n : named) {
        if (n.sym == key.sym) return look_up_key(n.name, held).word;
    }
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

window_command window_command_for(const SDL_Keysym& key) {
    const bool alt = key.mod & KMOD_ALT, ctrl = key.mod & KMOD_CTRL, shift = key.mod & KMOD_SHIFT;
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return alt && !ctrl ? window_command::fullscreen : window_command::none;
        case SDLK_F11:
            return !alt && !ctrl ? window_command::fullscreen : window_command::none;
        case SDLK_F5:
            // X turns Ctrl+Alt+F5 into a console switch, so Shift+Ctrl+F5 records too.
            if (!ctrl) return window_command::none;
            return alt || shift ? window_command::record_clip : window_command::screenshot;
        case SDLK_PAUSE:
            // Ctrl+Pause is Break, which stays the program's.
            return !ctrl ? window_command::pause : window_command::none;
        default:
            return window_command::none;
    }
}
