// The desktop program's front-ends, one row each: how the command line chooses one, what it
// needs, and the routine that runs the program on it. A new front-end is a row here (and its
// folder beside window/ and headless/).
#pragma once

#include <string>
#include <vector>

#include "desktop/headless/script.h"
#include "machine/virtual/front_end.h"

struct command_line;

// What main hands the front-end that runs the program: the command line, checked, and the
// script's events (none without --script).
struct run_request {
    program_entry program;
    const command_line& line;
    const std::vector<script_event>& events;
    const std::string& script_name;  // as messages name it
};

struct front_end_row {
    const char* name;    // the options for it name it (option_row::front_end)
    const char* option;  // the option that chooses it, without "--"; null for the default
    const char* called;  // how messages call it: "the window", "--headless"
    const char* needs;   // an option it cannot run without, or null
    const char* usage;   // its usage line after the program's name
    const char* help;    // --help's line for the default, which no option names
    // Runs the program; returns the exit status. May throw host_failure or power_off.
    int (*run)(const run_request& request);
};

// The first is the default. Defined with the programs (desktop/front_ends.cpp), where the
// front-ends' code is linked.
extern const std::vector<front_end_row> front_end_table;
