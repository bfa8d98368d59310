// The end of a run as a C++ exception, caught where the run began (machine/virtual/machine_end.h).
// Front-ends of this build switch the machine off by throwing power_off themselves, and see a
// host_failure come out of virtual_pc::run().
#include "machine/virtual/machine_end.h"

machine_end run_to_end(program_entry program) {
    try {
        program();
    } catch (const program_exit& e) {
        return {true, e.code};
    } catch (const power_off& e) {
        return {false, e.status};
    }
    return {true, 0};  // not reached: a program ends through DOS
}

void end_run(machine_end how) {
    if (how.program_exited) throw program_exit{how.status};
    throw power_off{how.status};
}

void fail_run(std::string what) { throw host_failure{std::move(what)}; }
