// The program's standard output (what it writes through DOS): a stream on descriptor 1 that
// notes the first failed write, so the run can end on it (status 3, with the reason) instead
// of losing the program's output without a word. The shell opened it, so it is written in
// place: there is no temporary name to rename.
#pragma once

#include <stdio.h>

// The stream to hand the machine as its console; one for the process.
FILE* console_stream();

// Throws host_failure ("standard output: REASON") once a write to it has failed.
void check_console();
