// How many passes of the frame loop the headless virtual PC runs per second of host time.
#include <stdio.h>

#include <chrono>

#include "demo/demo.h"
#include "desktop/headless.h"
#include "desktop/script.h"
#include "machine/virtual/ticks.h"

int main(int argc, char** argv) {
    // A pass lasts exactly five frames of machine time; run this many of them, then press "b".
    const long passes = argc > 1 ? atol(argv[1]) : 200000;
    const ticks pass = 5 * ticks_per_frame;
    std::vector<script_event> events = {{script_event::key, passes * pass, 0x3062, {}, 1}};

    const auto start = std::chrono::steady_clock::now();
    const int status = run_headless(run_demo, events, nullptr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    printf("headless passes: %ld in %.3f s of host time\n", passes, seconds);
    printf("headless passes per second: %.0f (goal: at least 20000)\n",
           static_cast<double>(passes) / seconds);
    printf("machine time per host second: %.0f s\n",
           static_cast<double>(passes * pass) / ticks_per_ms / 1000 / seconds);
    return status == 0 ? 0 : 1;
}
