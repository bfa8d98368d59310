// The kit's text output and exit routines, on top of the DOS and BIOS services of machine/pc.h.
#pragma once

#include <stddef.h>
#include <stdint.h>

// A text in the form DOS write string takes: its bytes, then a "$". Only a constant array that
// holds a "$" converts to one, checked when the program is compiled, so a text can never make
// DOS read past its end.
void a_dos_text_needs_a_dollar_sign();  // never defined: calling it is the compile error

class dos_text {
  public:
    template <size_t n>
    consteval dos_text(const char (&text)[n]) : chars_(text) {
        bool ended = false;
        for (size_t i = 0; i < n && !ended; ++i) ended = text[i] == '$';
        if (!ended) a_dos_text_needs_a_dollar_sign();  // not a constant: compilation fails
    }
    const char* chars() const { return chars_; }

  private:
    const char* chars_;
};

// CR LF in the "$"-terminated form. Each machine defines it, where its data belongs: on the
// real PC it is the last of the static data, after back_buffer.
extern const char newline_text[3];

// The colour put_char draws in where the mode has colours (graphics modes): light grey, as
// DOS's own console output. Text modes keep the attribute already in the cell.
constexpr uint8_t teletype_color = 0x07;

// Writes text to standard output, without its "$".
void print_text(dos_text text);

// Writes text, then a line break.
void print_line(dos_text text);

// Writes a line break (CR LF).
void print_newline();

// Shows one character at the cursor through the BIOS teletype, on the active display page, in
// teletype_color; no DOS call.
void put_char(char c);

// Ends the program with return code 0, leaving the display as it is. Never returns.
[[noreturn]] void exit_to_dos();
