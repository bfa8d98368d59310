// Host key presses as the window turns them into key words or its own commands: a table.
#include "desktop/window/keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct key_case {
    const char* what;
    SDL_Keycode sym;
    Uint16 mod;
    // Scan code in the high byte, ASCII in the low: 0x1E61 is scan code 0x1E with 'a' (0x61).
    // Empty means the key gives the program no word at all, which differs from a word whose low
    // byte is 0, as for Alt+d.
    std::optional<uint16_t> word;
};

constexpr Uint16 none = KMOD_NONE;

// Shift and Caps Lock cancel each other on letters, so both together give 0x61 again, and Caps
// Lock leaves digits alone. On the keypad Shift reverses NumLock in the same way: kp8 is the digit
// (0x4838) with exactly one of them, the arrow (0x4800) with both or neither. Keypad 5 has no
// arrow, so without NumLock it gives nothing.
const key_case key_cases[] = {
    {"a", SDLK_a, none, 0x1E61},
    {"Shift+a", SDLK_a, KMOD_LSHIFT, 0x1E41},
    {"Caps Lock a", SDLK_a, KMOD_CAPS, 0x1E41},
    {"Shift+Caps Lock a", SDLK_a, KMOD_RSHIFT | KMOD_CAPS, 0x1E61},
    {"Caps Lock leaves digits", SDLK_1, KMOD_CAPS, 0x0231},
    {"Shift+1", SDLK_1, KMOD_LSHIFT, 0x0221},
    {"Ctrl+c", SDLK_c, KMOD_LCTRL, 0x2E03},
    {"Caps Lock Ctrl+c", SDLK_c, KMOD_LCTRL | KMOD_CAPS, 0x2E03},
    {"Alt+d", SDLK_d, KMOD_LALT, 0x2000},
    {"right", SDLK_RIGHT, none, 0x4D00},
    {"enter", SDLK_RETURN, none, 0x1C0D},
    {"kp8, NumLock off", SDLK_KP_8, none, 0x4800},
    {"kp8, NumLock on", SDLK_KP_8, KMOD_NUM, 0x4838},
    {"kp5, NumLock off", SDLK_KP_5, none, std::nullopt},
    {"kp5, NumLock on", SDLK_KP_5, KMOD_NUM, 0x4C35},
    {"kp., NumLock on", SDLK_KP_PERIOD, KMOD_NUM, 0x532E},
    {"Shift+kp8, NumLock on", SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, 0x4800},
    {"Shift+kp8, NumLock off", SDLK_KP_8, KMOD_LSHIFT, 0x4838},
    {"kp+ either way", SDLK_KP_PLUS, KMOD_NUM, 0x4E2B},
    {"f11 gives nothing", SDLK_F11, none, std::nullopt},
    {"a lone Shift", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
    {"Caps Lock itself", SDLK_CAPSLOCK, none, std::nullopt},
    {"Print Screen", SDLK_PRINTSCREEN, none, std::nullopt},
    {"a non-ASCII key", 0xE9, none, std::nullopt},
};

TEST(window_keys, key_words_as_a_pc_keyboard_gives_them) {
    for (const key_case& c : key_cases) {
        // Zeroed first, so the scancode stays unknown: the result has to come from sym and mod
        // alone.
        SDL_Keysym key = {};
        key.sym = c.sym;
        key.mod = c.mod;
        EXPECT_EQ(key_word_for(key), c.word) << c.what;
    }
}

struct command_case {
    const char* what;
    SDL_Keycode sym;
    Uint16 mod;
    window_command command;
};

// Modifiers decide between the window and the program. F5 needs Ctrl to be a command, and Shift or
// Alt on top turns the screenshot into a clip. Alt+Enter stops being a command once Ctrl is added,
// and Ctrl takes Pause away from the window too, while Alt does not.
const command_case command_cases[] = {
    {"Alt+Enter", SDLK_RETURN, KMOD_LALT, window_command::fullscreen},
    {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, window_command::fullscreen},
    {"F11", SDLK_F11, none, window_command::fullscreen},
    {"Enter is the program's", SDLK_RETURN, none, window_command::none},
    {"Ctrl+Alt+Enter is the program's", SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, window_command::none},
    {"Ctrl+F5", SDLK_F5, KMOD_LCTRL, window_command::screenshot},
    {"Shift+Ctrl+F5", SDLK_F5, KMOD_LCTRL | KMOD_LSHIFT, window_command::record_clip},
    {"Ctrl+Alt+F5", SDLK_F5, KMOD_LCTRL | KMOD_LALT, window_command::record_clip},
    {"F5 is the program's", SDLK_F5, none, window_command::none},
    {"Shift+F5 is the program's", SDLK_F5, KMOD_LSHIFT, window_command::none},
    {"Pause", SDLK_PAUSE, none, window_command::pause},
    {"Alt+Pause", SDLK_PAUSE, KMOD_LALT, window_command::pause},
    {"Ctrl+Pause (Break)", SDLK_PAUSE, KMOD_LCTRL, window_command::none},
    {"d", SDLK_d, none, window_command::none},
};

TEST(window_keys, the_windows_own_keys) {
    for (const command_case& c : command_cases) {
        SDL_Keysym key = {};
        key.sym = c.sym;
        key.mod = c.mod;
        EXPECT_EQ(window_command_for(key), c.command) << c.what;
    }
}

}  // namespace
