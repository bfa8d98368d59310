// The end of a run as a jump back to where it began (machine/virtual/machine_end.h): the
// firmware has no unwinder, and the frames jumped over, the program's own (demo/, screen/) and
// the virtual PC's services, hold nothing that needs destroying.
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/machine_end.h"

namespace {

void* run_start[5];  // what __builtin_setjmp keeps: frame, resume address, stack
machine_end ending;

}  // namespace

machine_end run_to_end(program_entry program) {
    if (__builtin_setjmp(run_start) == 0) {
        program();
        ending = {true, 0};  // not reached: a program ends through DOS
    }
    return ending;
}

void end_run(machine_end how) {
    ending = how;
    __builtin_longjmp(run_start, 1);
}

void fail_run(std::string what) {
    warn("%s", what.c_str());
    end_run({false, 3});
}
