// The desktop program's command line: one table of options, which the parser reads and --help
// is written from.
#pragma once

#include <string>
#include <vector>

#include "desktop/front_ends.h"
#include "desktop/window/window.h"

struct option_row {
    const char* name;       // the long name, without "--"
    const char* value;      // what its value is called in --help; null for an option without one
    const char* front_end;  // the front-end it is for (front_end_row::name); null: every one
    const char* help;
};
extern const std::vector<option_row> option_table;  // --help last: -h is its short name

struct command_line {
    bool help = false;
    bool version = false;
    const front_end_row* front_end = &front_end_table.front();  // the one that runs it
    const char* script = nullptr;
    const char* trace = nullptr;
    window_options window;
    std::string error;  // why the command line is refused (status 2), or empty
};

// Parses argv the conventional way (getopt_long): --opt VALUE and --opt=VALUE, -h.
command_line parse_command_line(int argc, char** argv);

// Whether the option is one the run's front-end takes.
bool takes_option(const command_line& line, const std::string& name);

// One group of the program's keys and what they do, as its add_program call lists them.
struct program_key {
    const char* keys;  // as a user types them, space apart: "a d w x"
    const char* does;
};

// --help's lines for the program's keys, after "Keys:"; empty without keys.
std::string keys_help(const std::vector<program_key>& keys);

// --help: the options, the script's events and key names, the files it writes and the exit
// statuses.
std::string help_text(const std::string& program, const std::string& about);
