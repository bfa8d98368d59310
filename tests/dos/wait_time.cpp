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

namespace {

constexpr uint16_t timer_command_port = 0x43, timer_2_port = 0x42, speaker_port = 0x61;
constexpr uint16_t waits = 100;

char figures[] = "waits 00000 clocks 0000000000 ticks 00000\r\n$";

uint16_t read_timer_2() {
    outb_port(timer_command_port, 0x80);  // latch channel 2's count
    const uint8_t low = inb_port(timer_2_port);
    return static_cast<uint16_t>(inb_port(timer_2_port) << 8 | low);
}

uint16_t read_bios_ticks() {
    uint16_t ticks;
    asm volatile("pushw %%es; pushw $0x40; popw %%es; movw %%es:0x6C, %0; popw %%es"
                 : "=r"(ticks));  // 0040:006C, the low word of the BIOS tick count
    return ticks;
}

void write_number(char* at, int digits, uint32_t n) {
    for (int i = digits - 1; i >= 0; --i, n /= 10) at[i] = static_cast<char>('0' + n % 10);
}

}  // namespace

[[noreturn]] void run_wait_time() {
    // Channel 2 in mode 2 (a rate generator, counting down by one) from 65,536, its gate open
    // and the speaker off.
    outb_port(speaker_port, static_cast<uint8_t>((inb_port(speaker_port) & ~3) | 1));
    outb_port(timer_command_port, 0xB4);
    outb_port(timer_2_port, 0);
    outb_port(timer_2_port, 0);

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
