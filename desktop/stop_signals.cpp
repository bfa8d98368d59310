#include "desktop/stop_signals.h"

#include <signal.h>

#include "desktop/files/output_file.h"
#include "machine/virtual/front_end.h"

namespace {

volatile sig_atomic_t stop_signal = 0;

// The first stop signal decides the status; later ones change nothing.
void note_signal(int number) {
    if (!stop_signal) stop_signal = number;
}

// The signal's default action ends the process: the unfinished files go first.
void end_with(int number) {
    discard_unfinished_files();
    raise(number);  // the action is the default again (SA_RESETHAND)
}

bool ignored(int number) {
    struct sigaction before = {};
    return sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN;
}

void handle(int number, void (*handler)(int), int flags) {
    if (ignored(number)) return;
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

}  // namespace

void catch_stop_signals() {
    // No SA_RESTART: a write blocked on a FIFO or a pipe gives up, so the stop comes at once.
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) handle(number, note_signal, 0);
    for (const int number : {SIGPIPE, SIGXFSZ}) signal(number, SIG_IGN);
    for (const int number :
         {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGXCPU, SIGSYS,
          SIGTRAP, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        handle(number, end_with, SA_RESETHAND | SA_NODEFER);
    }
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
        handle(number, end_with, SA_RESETHAND | SA_NODEFER);
    }
}

void check_stop_signals() {
    if (stop_signal) throw power_off{128 + stop_signal};
}

int stop_status() { return stop_signal ? 128 + stop_signal : 0; }
