// What the DOS timing programs (PACE.COM, WAITTIME.COM) share: the timer chip's channel 2 (the
// speaker's, with the speaker left off) running free with a period of 65,536 clocks (54.9 ms)
// at 1,193,182 Hz, the BIOS's 18.2 Hz tick count, and the figures they write.
#pragma once

#include <stdint.h>

#include "machine/dos/bios.h"

constexpr uint16_t timer_command_port = 0x43, timer_2_port = 0x42, speaker_port = 0x61;

// Channel 2 in mode 2 (a rate generator, counting down by one) from 65,536, its gate open and
// the speaker off.
inline void start_timer_2() {
    outb_port(speaker_port, static_cast<uint8_t>((inb_port(speaker_port) & ~3) | 1));
    outb_port(timer_command_port, 0xB4);
    outb_port(timer_2_port, 0);
    outb_port(timer_2_port, 0);
}

inline uint16_t read_timer_2() {
    outb_port(timer_command_port, 0x80);  // latch channel 2's count
    const uint8_t low = inb_port(timer_2_port);
    return static_cast<uint16_t>(inb_port(timer_2_port) << 8 | low);
}

inline uint16_t read_bios_ticks() {
    uint16_t ticks;
    asm volatile("pushw %%es; pushw $0x40; popw %%es; movw %%es:0x6C, %0; popw %%es"
                 : "=r"(ticks));  // 0040:006C, the low word of the BIOS tick count
    return ticks;
}

// n in decimal, in digits characters from at, leading zeros and all.
inline void write_number(char* at, int digits, uint32_t n) {
    for (int i = digits - 1; i >= 0; --i, n /= 10) at[i] = static_cast<char>('0' + n % 10);
}
