#include "desktop/stop_signals.h"

#include <signal.h>

#include "machine/virtual/front_end.h"

namespace {

volatile sig_atomic_t stop_signal = 0;

void note_signal(int number) { stop_signal = number; }

}  // namespace

void catch_stop_signals() {
    struct sigaction action = {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(number, &action, nullptr);
}

void check_stop_signals() {
    if (stop_signal) throw power_off{128 + stop_signal};
}
