// The BIOS teletype (int 10h AH=0Eh) on the virtual VGA.
#pragma once

#include <stdint.h>

#include "machine/virtual/vga.h"

// Writes c at the cursor and moves the cursor on, as the BIOS does: CR to the line's start, LF
// a line down, backspace a column back (erasing nothing), bell nothing on screen; any other byte
// is drawn, then the cursor wraps after the last column and the screen scrolls up a line past
// the last row. Text mode writes the character and keeps the cell's attribute; mode 13h draws
// the 8 x 8 glyph in a 40 x 25 grid, its set pixels in color and the rest in 0.
void teletype(vga& display, uint8_t c, uint8_t color);
