// end_screen_png ON.png OFF.png: the text screen the demo leaves (mode 03h, nothing written)
// with the UEFI front-end's end message under it, as the front-end shows it, with the cursor
// on and off: what the firmware's screen must show after "b".
#include <stdio.h>

#include "desktop/files/png_file.h"
#include "machine/virtual/picture.h"
#include "uefi/end_screen.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: end_screen_png ON.png OFF.png\n");
        return 2;
    }
    vga display;
    display.set_mode(vga::text_mode);
    write_end_message(display, 0);
    // The cursor blinks every 8 frames: on in the first 8, off in the next.
    if (!write_png(capture(display, 0), argv[1]) ||
        !write_png(capture(display, 8 * ticks_per_frame), argv[2])) {
        fprintf(stderr, "end_screen_png: cannot write the pictures\n");
        return 3;
    }
    return 0;
}
