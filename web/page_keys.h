// What the page does with a key event on its picture: which key word reaches the BIOS, and
// whether the page takes the key from the browser. Plain logic, so a table test reaches it.
#pragma once

#include <stdint.h>

#include <optional>
#include <string_view>

// A KeyboardEvent as the page sees it: key is what the browser's layout made of it ("D" for
// Shift+d, "ф" on a Russian layout), code names the physical key ("KeyD", "Numpad8");
// caps_lock is getModifierState("CapsLock").
struct page_key_event {
    std::string_view key, code;
    bool shift = false, ctrl = false, alt = false, meta = false, caps_lock = false;
};

struct page_key_action {
    std::optional<uint16_t> word;  // what the BIOS gets, if anything
    bool press = false;            // the key goes down (and repeats) on the virtual keyboard
    bool take = false;             // the page cancels the browser's default for it
};

// The character keys go by their place (code), as a PC keyboard without a layout driver gives
// them: the US key there, Shift and Caps Lock as on the PC (Caps Lock shifts only letters);
// whatever layout the browser has, the key marked A on a US keyboard is "a". Keys with Ctrl,
// Alt or Meta, and Tab, F5, F11 and F12, stay the browser's: never taken. Ctrl
// and Alt still reach the program as a PC keyboard gives them; Meta, Tab, F5, F11 and F12 do
// not reach it at all (the browser moves the focus, reloads or leaves the page).
page_key_action decide_page_key(const page_key_event& e);
