// How a run of the machine ends from deep inside the program's code: the program ends through
// DOS, a front-end switches the machine off, or the host fails. Each build links one definition
// of these, chosen by what its front-end can do:
//   machine/virtual/end_by_exception.cpp: C++ exceptions (power_off, program_exit and
//     host_failure of front_end.h), for the desktop program, the page and the tests;
//   uefi/end_by_jump.cpp: a jump back to where the run began, for firmware with no unwinder.
#pragma once

#include <string>

#include "machine/virtual/front_end.h"

// How a run ended: the program's return code, or the status the machine was switched off with.
struct machine_end {
    bool program_exited;
    int status;
};

// Calls program and returns how its run ended. Runs do not nest.
machine_end run_to_end(program_entry program);

// Ends the run under way: run_to_end returns how.
[[noreturn]] void end_run(machine_end how);

// Gives up the run under way because the host failed (what says how, in one line); the
// desktop program says it and exits with status 3.
[[noreturn]] void fail_run(std::string what);
