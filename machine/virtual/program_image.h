// The program's data as loaded: a copy taken when the process starts, put back at each
// switch-on, so every run starts the program as DOS would load it, whatever an earlier run in
// the same process left (the sprite at (10, 10) on colour 0).
#pragma once

// Puts the program's data back as it was loaded. Does nothing in a process linked without
// program_image.ld.
void load_program_image();
