// What the page does with a key event on its picture: which key word reaches the BIOS, and
// whether the page takes the key from the browser. Plain logic, so a table test reaches it.
#pragma once

#include <stdint.h>

#include <optional>
#include <string_view>

// A KeyboardEvent as the page sees it: key already holds Shift and Caps Lock ("D" for
// Shift+d), code names the physical key ("KeyD", "Numpad8").
struct page_key_event {
    std::string_view key, code;
    bool shift = false, ctrl = false, alt = false, meta = false;
};

struct page_key_action {
    std::optional<uint16_t> word;  // what the BIOS gets, if anything
    bool press = false;            // the key goes down (and repeats) on the virtual keyboard
    bool take = false;             // the page cancels the browser's default for it
};

// Keys with Ctrl, Alt or Meta, and Tab, F5, F11 and F12, stay the browser's: never taken. Ctrl
// and Alt still reach the program as a PC keyboard gives them; Meta, Tab, F5, F11 and F12 do
// not reach it at all (the browser moves the focus, reloads or leaves the page).
page_key_action decide_page_key(const page_key_event& e);
