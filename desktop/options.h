// The desktop program's command line: one table of options, which the parser reads and --help
// is written from.
#pragma once

#include <string>
#include <vector>

#include "desktop/window.h"

struct option_spec {
    const char* name;   // the long name, without "--"
    const char* value;  // what its value is called in --help; null for an option without one
    bool window_only;   // refused with --headless
    const char* help;
};
extern const std::vector<option_spec> option_specs;  // --help last: -h is its short name

struct command_line {
    bool help = false;
    bool version = false;
    bool headless = false;
    const char* script = nullptr;
    const char* trace = nullptr;
    window_options window;
    std::string error;  // why the command line is refused (status 2), or empty
};

// Parses argv the conventional way (getopt_long): --opt VALUE and --opt=VALUE, -h.
command_line parse_command_line(int argc, char** argv);

// --help: the options, the script's events and key names, the files it writes and the exit
// statuses.
std::string help_text(const std::string& program, const std::string& about);
