// text_screen OUT.png LINE...: the 80 x 25 text screen after mode 03h, the lines written through
// the virtual PC's teletype in grey on black, each followed by CR LF, as capture() draws it in
// the cursor's off phase: the expected picture of a PC's text screen that holds those lines.
#include <stdio.h>

#include "desktop/files/png_file.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/teletype.h"
#include "machine/virtual/vga.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: text_screen OUT.png LINE...\n");
        return 2;
    }
    vga display;
    display.set_mode(vga::text_mode);
    for (int i = 2; i < argc; ++i) {
        for (const char* c = argv[i]; *c; ++c) teletype(display, static_cast<uint8_t>(*c), 7);
        teletype(display, '\r', 7);
        teletype(display, '\n', 7);
    }
    constexpr ticks cursor_off = 8 * ticks_per_frame;
    if (!write_png(capture(display, cursor_off), argv[1])) {
        fprintf(stderr, "text_screen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
