// Headless scripts: keys pressed and screenshots taken at given machine times.
//
//   # comment                 blank lines and comments are ignored
//   500 key d                 at 500 ms the key word of "d" enters the BIOS keyboard buffer
//   500 key shift+right       NAME as key_words.h spells it, after shift+, ctrl+ or alt+
//   600 down d                the key goes down and stays down: the keyboard repeats it
//   1500 up d                 ... until it goes up
//   1600 numlock on           NumLock for the keypad keys that follow (off at the start)
//   750.5 shot frame.png      at 750.5 ms what the display shows is written as a PNG
//
// Times are milliseconds of machine time since power-on, never decreasing, at most one day;
// events at the same time happen in file order. CR LF, LF and CR all end a line, and a leading
// UTF-8 byte-order mark is skipped.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/files/quoted.h"
#include "machine/virtual/ticks.h"

struct script_event {
    enum kind { key, shot, key_down, key_up } what;
    ticks at;
    std::optional<uint16_t> word;  // key: what the keyboard delivers (nothing for F11, F12)
    std::string file;              // shot: where the PNG goes
    int line = 0;                  // where the script says it
    int key_id = 0;                // key_down, key_up: which key (the same for d, D, shift+d)
};

struct parsed_script {
    std::vector<script_event> events;
    std::string error;  // "FILE:LINE: what is wrong" when the script is malformed
};

// The limits of a script: one day of machine time, 1 MiB, lines of 1,024 characters.
constexpr ticks script_last_ms = 24 * 3600 * 1000;
constexpr size_t script_size_limit = 1 << 20;
constexpr size_t script_line_limit = 1024;

// The events a line can name, with what --help says of each.
struct script_event_kind {
    enum kind { key, down, up, numlock, shot } what;
    const char* name;
    const char* argument;
    const char* help;
};
extern const script_event_kind script_event_kinds[5];

parsed_script parse_script(const std::string& text, const std::string& file_name);
