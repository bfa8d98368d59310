// The program's manual page and its bash completion, made at build time (make_manual.cpp) from
// the tables --help is written from: the options, the script's events, the key names, the
// files it writes and the exit statuses.
#pragma once

#include <string>
#include <vector>

#include "desktop/options.h"

struct program_facts {
    std::string name;               // "demo"
    std::string about;              // what --help says of it, its lines joined by "\n"
    std::vector<program_key> keys;  // its keys and what they do, as add_program lists them
    std::string version;            // "1.0.0-121-g28869bc"
};

// The manual page NAME(1), in roff (man(7)).
std::string manual_page(const program_facts& program);

// A bash completion for the program: its options, their values (folders, files by their
// ending) and, after a key, down or up word, the key names.
std::string bash_completion(const program_facts& program);

// text for roff: backslashes and option dashes escaped, a line never starting with a control
// character.
std::string roff_text(const std::string& text);
