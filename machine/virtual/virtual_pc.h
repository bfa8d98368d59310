// The virtual PC behind machine/pc.h in the desktop program and the page: BIOS keyboard buffer,
// VGA, BIOS wait and DOS console and termination, all timed by one front-end
// (machine/virtual/front_end.h).
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <optional>
#include <string>

#include "machine/virtual/front_end.h"
#include "machine/virtual/keyboard_buffer.h"
#include "machine/virtual/typematic.h"
#include "machine/virtual/vga.h"

class virtual_pc {
  public:
    // trace may be null; it gets one line per machine event, the machine time in us first, and
    // a write to it that fails ends the run (host_failure, naming trace_name). What the program
    // writes to standard output goes to console.
    virtual_pc(front_end& front, FILE* trace, program_entry program = nullptr,
               FILE* console = stdout, std::string trace_name = "trace");

    // Switches the machine on and runs the program until it ends or the machine is switched
    // off; returns the exit status. One machine runs at a time.
    int run();

    // DOS reads a "$"-terminated text within one 64 KiB segment.
    static constexpr size_t segment_bytes = 65536;

    keyboard keys;
    vga display;

    // A key press reaches the BIOS; lost when the buffer is full.
    void press_key(uint16_t word) { keys.press(word); }

    // The services of machine/pc.h.
    void set_mode(uint8_t mode);
    void teletype(char c, uint8_t page, uint8_t color);
    static uint8_t video_page() { return 0; }
    void wait(uint32_t microseconds);
    bool key_ready();
    uint16_t key_read();
    uint8_t read_port(uint16_t port);
    void copy_to_display(const void* src, uint32_t dwords);
    void write_string(const char* text);
    [[noreturn]] void exit(uint8_t code);

    // The machine the services act on, while one is switched on.
    static virtual_pc* current;

  private:
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    front_end& front_;
    FILE* trace_;
    std::string trace_name_;
    program_entry program_;
    FILE* console_;
    bool status_read_ = false;  // has the status port been read yet, and when
    ticks status_read_at_ = 0;
};
