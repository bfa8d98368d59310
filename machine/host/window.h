// The window front-end: the display in an SDL2 window, scaled by a whole factor, running in
// real time with keys from the host keyboard.
#pragma once

#include <stdio.h>

#include "machine/host/virtual_pc.h"

// Runs program in a window; returns the exit status (2 when no window can be opened).
int run_window(program_entry program, int scale, FILE* trace);
