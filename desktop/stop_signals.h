// Signals that ask the program to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT): they switch the
// machine off at the next moment machine time passes, so the run ends as after any power-off,
// with the trace on a whole line, and the process exits with 128 + the signal's number.
#pragma once

void catch_stop_signals();

// Throws power_off{128 + signal} once a stop signal has come.
void check_stop_signals();
