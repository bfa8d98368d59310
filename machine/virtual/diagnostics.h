// One line on stderr, after the program's name, for what the user must know.
#pragma once

// The name messages start with: the running program's ("demo", "textkit").
extern const char* program_name;

void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
