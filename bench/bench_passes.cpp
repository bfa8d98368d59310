// How many passes of the frame loop the headless virtual PC runs per second of host time, beside
// a plain loop that does a pass's memory work and nothing else: clear a 64,000-byte frame,
// compare it with the one shown and copy it there. Both run on this one thread, so on one core;
// nothing is pinned. They take turns for a few rounds and the best round of each counts, so a
// moment's load from elsewhere on the machine does not decide the ratio.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "demo/demo.h"
#include "desktop/headless/headless.h"
#include "desktop/headless/script.h"
#include "machine/virtual/ticks.h"

namespace {

constexpr size_t frame_bytes = 64000;
constexpr int rounds = 3;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Host seconds for the demo's passes on the headless virtual PC, or a negative value when the
// run does not end with status 0.
double time_headless(long passes) {
    // A pass lasts exactly five frames of machine time; run this many of them, then press "b".
    const ticks pass = 5 * ticks_per_frame;
    const std::vector<script_event> events = {{script_event::key, passes * pass, 0x3062, {}, 1}};
    const auto start = std::chrono::steady_clock::now();
    const int status = run_headless(run_demo, events, nullptr);
    const double seconds = seconds_since(start);
    return status == 0 ? seconds : -1;
}

// Host seconds for the same number of passes of the plain loop. The frame keeps one colour, as
// the demo's does while no key comes, so each compare reads all of both frames.
double time_plain_loop(long passes) {
    alignas(64) static uint8_t frame[frame_bytes];
    alignas(64) static uint8_t shown[frame_bytes];
    long changed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < passes; ++i) {
        memset(frame, 7, frame_bytes);
        // The barriers keep the compiler from merging or dropping the passes' memory work.
        asm volatile("" : : "r"(frame) : "memory");
        changed += memcmp(shown, frame, frame_bytes) != 0;
        memcpy(shown, frame, frame_bytes);
        asm volatile("" : : "r"(shown) : "memory");
    }
    asm volatile("" : : "r"(changed));  // the compares' result is used
    return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    const long passes = argc > 1 ? atol(argv[1]) : 100000;  // a round, of each
    if (passes <= 0) {
        fprintf(stderr, "usage: bench_passes [PASSES_A_ROUND]\n");
        return 2;
    }
    double headless_best = 0, plain_best = 0;
    for (int round = 0; round < rounds; ++round) {
        const double headless_seconds = time_headless(passes);
        if (headless_seconds < 0) {
            fprintf(stderr, "bench_passes: the headless run did not end with status 0\n");
            return 1;
        }
        const double plain_seconds = time_plain_loop(passes);
        if (round == 0 || headless_seconds < headless_best) headless_best = headless_seconds;
        if (round == 0 || plain_seconds < plain_best) plain_best = plain_seconds;
    }
    const double headless_rate = static_cast<double>(passes) / headless_best;
    const double plain_rate = static_cast<double>(passes) / plain_best;
    printf("headless passes: %ld a round, best of %d rounds, one core\n", passes, rounds);
    printf("headless passes per second: %.0f\n", headless_rate);
    printf("plain clear, compare and copy of 64,000 bytes, passes per second: %.0f\n", plain_rate);
    printf("headless against the plain loop: %.2f (goal: at least 0.50)\n",
           headless_rate / plain_rate);
    printf("machine time per host second: %.0f s\n",
           headless_rate * 5 * static_cast<double>(ticks_per_frame) / ticks_per_ms / 1000);
    return 0;
}
