/*
 * Ties each front-end's command-line description to a lambda that unpacks the run_request and
 * calls that front-end's own routine. The lambdas capture nothing, which lets them convert to the
 * plain function pointer in the row.
 */
#include "desktop/front_ends.h"

#include "desktop/headless/headless.h"
#include "desktop/options.h"
#include "desktop/window/window.h"

const std::vector<front_end_row> front_end_table = {
    {"window", nullptr, "the window", nullptr, "[--scale N] [--trace FILE]",
     "run in a window in real time; closing the window switches the machine off",
     [](const run_request& r) {
         // The trace is opened by the front-end once the run can start.
         return run_window(r.program, r.line.window, r.line.trace);
     }},
    {"headless", "headless", "--headless", "script", "--headless --script FILE [--trace FILE]",
     nullptr,
     [](const run_request& r) {
         // The recording path sits among the window options, but a headless run takes it too.
         return run_headless(r.program, r.events, r.line.trace, r.script_name,
                             r.line.window.record_path);
     }},
};
