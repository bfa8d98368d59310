// The key words the BIOS read function (int 16h AH=00h) delivers on a US keyboard:
// scan code high, character code low.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class modifier { none, shift, ctrl, alt };

struct key_lookup {
    bool known = false;            // the key name exists
    std::optional<uint16_t> word;  // empty when the read function delivers nothing for it
};

// A key by name: one printable character as itself ("d", "D", "$"), or space, enter, esc, tab,
// backspace, up, down, left, right, home, end, pgup, pgdn, ins, del, f1..f12, or on the keypad
// kp0..kp9, kp., kp/, kp*, kp-, kp+, kpenter; held with one modifier or none, with NumLock on
// or off (it changes only the keypad's digits and ".").
key_lookup look_up_key(std::string_view name, modifier held, bool numlock = false);

// Parses "NAME", "shift+NAME", "ctrl+NAME" or "alt+NAME".
key_lookup look_up_key(std::string_view spelled, bool numlock = false);

// Every key name but the printable characters, in the order a list of them reads best.
std::vector<std::string> key_names();
