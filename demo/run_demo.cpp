#include "demo/demo.h"
#include "machine/pc.h"
#include "screen/screen.h"

void run_demo() {
    bios_set_mode(mode_13h);
    for (;;) {
        clear_buffer(bg_color);
        draw_sprite(sprite_x, sprite_y);
        show_buffer();
        delay_us(frame_delay_us);
        if (!key_pressed()) continue;
        // Keys that piled up during the pass count as one press of the newest.
        if (apply_key(flush_keys(get_key()))) break;
    }
    bios_set_mode(mode_text);
    dos_exit(0);
}
