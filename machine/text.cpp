#include "machine/text.h"

#include "machine/pc.h"

constexpr char newline_text[3] = {'\r', '\n', '$'};

void print_text(dos_text text) { dos_write_string(text.chars()); }

void print_line(dos_text text) {
    print_text(text);
    print_newline();
}

void print_newline() { print_text(newline_text); }

void put_char(char c) { bios_teletype(c, bios_video_page(), teletype_color); }

void exit_to_dos() { dos_exit(0); }
