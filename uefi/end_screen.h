// What the screen says once the program has ended, under what the program left on it.
#pragma once

#include "machine/virtual/vga.h"

// "The program ended with return code N." on a line of its own, then "Press a key to return to
// the firmware.", through the teletype, as a DOS would write them.
void write_end_message(vga& display, int code);
