// GLYPHS.COM (and build/glyphs on the virtual PC): every character code through the BIOS
// teletype, on the 80 x 25 text screen in the 8 x 16 font, then after a key in mode 13h in the
// 8 x 8 font, so that a capture of each can be set beside DOSBox's; "g" moves on to mode 13h and
// "q" ends it (named keys, so that a key the emulator repeats does not skip a screen).
//
// Each screen holds 8 rows of 32 codes, 00h..FFh. The teletype acts on bell, backspace, LF and
// CR instead of drawing them, and DOSBox's on TAB too, so those five show as blanks here (the
// font tables themselves are compared whole, from the DOSBox binary, by the test). Below the
// codes on the text screen, a line of DOS write string with TABs in it, which DOS's console
// shows as spaces up to the next multiple of 8 columns.
#include <stdint.h>

#include "machine/pc.h"

namespace {

constexpr int codes_a_row = 32;
constexpr uint8_t glyph_color = 15;  // white on black in mode 13h

bool drawn_by_teletype(uint8_t code) {
    return code != '\a' && code != '\b' && code != '\t' && code != '\n' && code != '\r';
}

void put(char c, uint8_t color) { bios_teletype(c, 0, color); }

void put_every_code(bool spaced) {
    for (int code = 0; code < 256; ++code) {
        const uint8_t c = static_cast<uint8_t>(code);
        put(drawn_by_teletype(c) ? static_cast<char>(c) : ' ', glyph_color);
        if (spaced) put(' ', glyph_color);
        if (code % codes_a_row == codes_a_row - 1) {
            put('\r', glyph_color);
            put('\n', glyph_color);
        }
    }
}

void wait_for_key(char key) {
    while (static_cast<char>(bios_key_read() & 0xFF) != key) {
    }
}

const char tab_text[] = "\tT\tab\tstops\tat 8|\r\n$";

}  // namespace

[[noreturn]] void run_glyphs() {
    bios_set_mode(mode_text);
    put_every_code(true);  // 64 columns of 80
    dos_write_string(tab_text);
    wait_for_key('g');
    bios_set_mode(mode_13h);
    put_every_code(false);  // 32 columns of 40
    wait_for_key('q');
    bios_set_mode(mode_text);
    dos_exit(0);
}
