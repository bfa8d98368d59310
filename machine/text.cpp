#include "machine/text.h"

#include "machine/pc.h"

void print_text(dos_text text) { dos_write_string(text.chars()); }

void print_line(dos_text text) {
    print_text(text);
    print_newline();
}

// newline_text is not a constant the compiler sees (each machine defines it), so it goes to DOS
// as it is: its "$" is known.
void print_newline() { dos_write_string(newline_text); }

void put_char(char c) { bios_teletype(c, bios_video_page(), teletype_color); }

void exit_to_dos() { dos_exit(0); }
