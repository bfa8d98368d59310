/*
 * Types the end-of-run message at the display's cursor, one character at a time.
 */
#include "uefi/end_screen.h"

#include "machine/virtual/teletype.h"

namespace {

void write(vga& display, const char* text) {
    for (; *text; ++text) teletype(display, static_cast<uint8_t>(*text), 0x07);
}

}  // namespace

void write_end_message(vga& display, int code) {
    if (display.cursor.column != 0) write(display, "\r\n");
    write(display, "The program ended with return code ");
    char digits[4] = {};
    int n = 0;
    const unsigned value = static_cast<unsigned>(code) & 0xFF;
    // Starting at the highest needed place drops leading zeros: 7 prints one digit, 42 two, and 0
    // still prints "0".
    for (unsigned d = value >= 100 ? 100 : value >= 10 ? 10 : 1; d; d /= 10) {
        digits[n++] = static_cast<char>('0' + value / d % 10);
    }
    write(display, digits);
    write(display, ".\r\nPress a key to return to the firmware.");
}
