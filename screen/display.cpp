#include "machine/pc.h"
#include "screen/screen.h"

void wait_retrace() {
    // Let a retrace that is already under way run out, then catch the start of the next one.
    while (inb(vga_status_port) & vga_status_retrace) {
    }
    while (!(inb(vga_status_port) & vga_status_retrace)) {
    }
}

void show_buffer() {
    wait_retrace();
    copy_to_display(back_buffer, screen_bytes / 4);
}
