// Signals that ask the program to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT): they switch the
// machine off at the next moment machine time passes, so the run ends as after any power-off,
// with the trace on a whole line, and the process exits with 128 + the signal's number. A
// signal ignored when the program starts (nohup, trap '' INT) stays ignored.
//
// SIGPIPE and SIGXFSZ are ignored, so a write to a closed pipe or past the file size limit
// fails as any other write does (status 3, with its reason). Every other signal that ends the
// process first removes the temporary files of unfinished writes.
#pragma once

void catch_stop_signals();

// Throws power_off{128 + signal} once a stop signal has come.
void check_stop_signals();

// 128 + the stop signal that has come, or 0.
int stop_status();
