// PACE.COM: the demo's pass, from its own routines (screen/ and demo/), timed on this PC, for
// bench/pc_pace.sh. In mode 13h it runs 128 passes as run_demo does (clear, sprite, the retrace,
// the copy, the BIOS wait of 65,535 us; there are no keys to read), then back in text mode writes
// "passes 128 ticks T copy C" to standard output: T counts the BIOS's 18.2 Hz ticks over the
// passes, from the start of a tick, and C the timer chip's 1,193,182 Hz clock inside the copies
// alone. A pass is the wait, then the clear, the drawing, the wait for a retrace and the copy:
// 5 frames while what follows the wait fits in what it leaves of the fifth frame.
//
// The copy is timed on the timer's channel 2 (the speaker's, with the speaker left off), which
// runs free with a period of 65,536 clocks (54.9 ms), longer than any copy.
#include <stdint.h>

#include "demo/demo.h"
#include "machine/dos/bios.h"
#include "machine/pc.h"
#include "screen/screen.h"

namespace {

constexpr uint16_t timer_command_port = 0x43, timer_2_port = 0x42, speaker_port = 0x61;
constexpr uint16_t passes = 128;  // 9.1 s at 5 frames a pass

char figures[] = "passes 00000 ticks 00000 copy 0000000000\r\n$";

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

[[noreturn]] void run_pace() {
    // Channel 2 in mode 2 (a rate generator, counting down by one) from 65,536, its gate open
    // and the speaker off.
    outb_port(speaker_port, static_cast<uint8_t>((inb_port(speaker_port) & ~3) | 1));
    outb_port(timer_command_port, 0xB4);
    outb_port(timer_2_port, 0);
    outb_port(timer_2_port, 0);

    // The scene's state stays in memory, where the demo's keys keep it: stored to once,
    // unchanged, so the link lays the static data out as the demo's.
    sprite_x = opaque(sprite_x);
    sprite_y = opaque(sprite_y);
    bg_color = opaque(bg_color);

    bios_set_mode(mode_13h);
    const uint16_t before_start = read_bios_ticks();
    uint16_t first_tick;
    while ((first_tick = read_bios_ticks()) == before_start) {
    }
    uint32_t copy_clocks = 0;
    for (uint16_t i = 0; i < passes; ++i) {
        clear_buffer(bg_color);
        draw_sprite(sprite_x, sprite_y);
        // show_buffer's two steps, the copy timed alone.
        wait_retrace();
        const uint16_t before = read_timer_2();
        copy_to_display(back_buffer, screen_bytes / 4);
        copy_clocks += static_cast<uint16_t>(before - read_timer_2());
        delay_us(frame_delay_us);
    }
    const uint16_t ticks = static_cast<uint16_t>(read_bios_ticks() - first_tick);
    bios_set_mode(mode_text);
    write_number(figures + 7, 5, passes);
    write_number(figures + 19, 5, ticks);
    write_number(figures + 30, 10, copy_clocks);
    dos_write_string(figures);
    dos_exit(0);
}
