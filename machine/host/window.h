// The window front-end: the display in an SDL2 window, scaled by a whole factor, running in
// real time with keys from the host keyboard.
#pragma once

#include <stdio.h>

#include "machine/host/virtual_pc.h"

// The exit status when the window's display goes away.
constexpr int display_lost_status = 4;

// Runs program in a window, with a trace at trace_path (when not null) opened once the window
// is; returns the exit status (2 when no window can be opened).
int run_window(program_entry program, int scale, const char* trace_path);
