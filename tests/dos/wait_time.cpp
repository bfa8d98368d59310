// WAITTIME.COM: how long the BIOS wait that paces the demo (int 15h AH=86h, 65,535 us) really
// lasts on this PC, for bench/bios_wait.sh. It times 100 waits against the PC's timer chip and
// writes "waits 100 clocks C ticks T" to standard output: C counts the timer's 1,193,182 Hz
// clock inside the waits, T the BIOS's 18.2 Hz ticks over the whole run, a coarse check of C.
//
// The timer's channel 2 (the speaker's, with the speaker left off) runs free with a period of
// 65,536 clocks (54.9 ms); a wait lasts between one and two of its periods, so each one is a
// period plus what the counter fell by.
#include <stdint.h>

#include "machine/dos/bios.h"
#include "machine/pc.h"
#include "tests/dos/timer_chip.h"

namespace {

constexpr uint16_t waits = 100;

char figures[] = "waits 00000 clocks 0000000000 ticks 00000\r\n$";

}  // namespace

[[noreturn]] void run_wait_time() {
    start_timer_2();

    uint32_t clocks = 0;
    const uint16_t first_tick = read_bios_ticks();
    for (uint16_t i = 0; i < waits; ++i) {
        const uint16_t before = read_timer_2();
        bios_wait(0, 0xFFFF);
        clocks += 0x10000u + static_cast<uint16_t>(before - read_timer_2());
    }
    write_number(figures + 6, 5, waits);
    write_number(figures + 19, 10, clocks);
    write_number(figures + 36, 5, static_cast<uint16_t>(read_bios_ticks() - first_tick));
    dos_write_string(figures);
    dos_exit(0);
}
