/*
 * Turns a browser key event into the word the virtual keyboard has for it. The key's place is
 * tried first, on the keypad and then as a US layout, so the visitor's own layout matters only for
 * keys found in neither. Those go by the name or character the browser reports. Whichever table
 * matches, look_up_key has the last word on whether the key is known.
 */
#include "web/page_keys.h"

#include "machine/virtual/key_words.h"

namespace {

// KeyboardEvent.key of the keys that are not a character, as the desktop names them.
const char* named_key(std::string_view key) {
    static constexpr struct {
        std::string_view page;
        const char* name;
    } names[] = {
        {" ", "space"},    {"Enter", "enter"},    {"Escape", "esc"},     {"Backspace", "backspace"},
        {"ArrowUp", "up"}, {"ArrowDown", "down"}, {"ArrowLeft", "left"}, {"ArrowRight", "right"},
        {"Home", "home"},  {"End", "end"},        {"PageUp", "pgup"},    {"PageDown", "pgdn"},
        {"Insert", "ins"}, {"Delete", "del"},     {"F1", "f1"},          {"F2", "f2"},
        {"F3", "f3"},      {"F4", "f4"},          {"F6", "f6"},          {"F7", "f7"},
        {"F8", "f8"},      {"F9", "f9"},          {"F10", "f10"},
    };
    for (const auto& n : names) {
        if (key == n.page) return n.name;
    }
    return nullptr;
}

// The keypad, by its place (KeyboardEvent.code).
const char* keypad_key(std::string_view code) {
    static constexpr struct {
        std::string_view code;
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
        if (code == k.code) return k.name;
    }
    return nullptr;
}

// The character keys of a US PC keyboard by their place: the character, and with Shift.
char us_character(std::string_view code, bool shift, bool caps_lock) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        // Shift and Caps Lock cancel out: KeyA gives "A" with either one, "a" with both or
        // neither.
        return static_cast<char>(shift != caps_lock ? code[3] : code[3] - 'A' + 'a');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        // The string holds the shifted digits in order from 0, so Digit2 with Shift picks index 2,
        // "@".
        return shift ? ")!@#$%^&*("[code[5] - '0'] : code[5];
    }
    static constexpr struct {
        std::string_view code;
        char plain, shifted;
    } others[] = {
        {"Minus", '-', '_'},        {"Equal", '=', '+'},      {"BracketLeft", '[', '{'},
        {"BracketRight", ']', '}'}, {"Backslash", '\\', '|'}, {"Semicolon", ';', ':'},
        {"Quote", '\'', '"'},       {"Backquote", '`', '~'},  {"Comma", ',', '<'},
        {"Period", '.', '>'},       {"Slash", '/', '?'},
    };
    for (const auto& o : others) {
        if (code == o.code) return shift ? o.shifted : o.plain;
    }
    // No table entry is 0, so the caller can test the result as "no character here".
    return 0;
}

// These are turned away before any lookup, whatever modifiers are held, which is why named_key has
// no entry for them.
bool is_browser_key(std::string_view key) {
    return key == "Tab" || key == "F5" || key == "F11" || key == "F12";
}

}  // namespace

page_key_action decide_page_key(const page_key_event& e) {
    if (e.meta || is_browser_key(e.key)) return {};
    // Alt wins when Ctrl is down too.
    const modifier held = e.alt ? modifier::alt : e.ctrl ? modifier::ctrl : modifier::none;
    key_lookup found;
    // The keypad must come first: NumpadEnter also reports the key "Enter" and would otherwise be
    // taken for the main one.
    if (const char* name = keypad_key(e.code)) {
        // NumLock is on when a digit key gives a digit.
        const bool numlock =
            e.key.size() == 1 && ((e.key[0] >= '0' && e.key[0] <= '9') || e.key[0] == '.');
        // Numpad7 reporting "7" counts as NumLock on, reporting "Home" as off.
        found = look_up_key(name, held, numlock);
    } else if (const char c = us_character(e.code, e.shift, e.caps_lock)) {
        found = look_up_key(std::string_view(&c, 1), held);
    } else if (const char* named = named_key(e.key)) {
        // Shift is passed on only for named keys, as a character already includes it, and Ctrl or
        // Alt displaces it.
        found = look_up_key(named, e.shift && held == modifier::none ? modifier::shift : held);
    } else if (e.key.size() == 1 && e.key[0] >= 0x21 && e.key[0] <= 0x7E) {
        // Reached by keys outside the US table, such as IntlBackslash giving "<".
        found = look_up_key(e.key, held);
    }
    if (!found.known) return {};
    return {found.word, true, held == modifier::none};
}
