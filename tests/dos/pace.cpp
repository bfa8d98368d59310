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
#include "tests/dos/timer_chip.h"

namespace {

constexpr uint16_t passes = 128;  // 9.1 s at 5 frames a pass

char figures[] = "passes 00000 ticks 00000 copy 0000000000\r\n$";

}  // namespace

[[noreturn]] void run_pace() {
    start_timer_2();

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
