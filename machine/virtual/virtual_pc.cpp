#include "machine/virtual/virtual_pc.h"

#include <errno.h>
#include <stdarg.h>
#include <string.h>

#include "machine/pc.h"
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/machine_end.h"
#include "machine/virtual/program_image.h"
#include "machine/virtual/teletype.h"

virtual_pc* virtual_pc::current = nullptr;

virtual_pc::virtual_pc(front_end& front, FILE* trace, program_entry program, FILE* console,
                       std::string trace_name)
    : front_(front),
      trace_(trace),
      trace_name_(std::move(trace_name)),
      program_(program),
      console_(console) {
    front_.attach(keys, display);
}

int virtual_pc::run() {
    struct switched_on {
        explicit switched_on(virtual_pc* pc) { current = pc; }
        ~switched_on() { current = nullptr; }
    } on(this);
    load_program_image();
    const machine_end end = run_to_end(program_);
    // After the run's way out, so that what the front-end does here ends the run as it would
    // anywhere else outside it.
    if (end.program_exited) front_.program_ended();
    return end.status;
}

void virtual_pc::log(const char* format, ...) {
    if (!trace_) return;
    fprintf(trace_, "%lld ", static_cast<long long>(to_us(front_.now())));
    va_list args;
    va_start(args, format);
    vfprintf(trace_, format, args);
    va_end(args);
    // A failed write sets the error flag and errno as it happens (at a line's end, or when the
    // buffer fills): the reason is that write's own.
    if (fputc('\n', trace_) == EOF || ferror(trace_)) {
        fail_run(trace_name_ + ": " + strerror(errno));
    }
}

void virtual_pc::set_mode(uint8_t mode) {
    log("mode %02X", mode);
    display.set_mode(mode);
}

void virtual_pc::teletype(char c, uint8_t page, uint8_t color) {
    // Only page 0 exists here; the BIOS ignores writes to a page the mode does not have.
    if (page == video_page()) ::teletype(display, static_cast<uint8_t>(c), color);
}

void virtual_pc::wait(uint32_t microseconds) {
    log("wait %u", microseconds);
    front_.run_until(front_.now() + microseconds * ticks_per_us);
}

bool virtual_pc::key_ready() {
    front_.run_until(front_.now());  // let input that is due arrive
    return !keys.empty();
}

uint16_t virtual_pc::key_read() {
    while (keys.empty()) front_.run_until_key();
    const uint16_t word = keys.buffer.pop();
    log("key %04X", word);
    return word;
}

uint8_t virtual_pc::read_port(uint16_t port) {
    if (port != vga_status_port) return 0xFF;  // nothing else answers
    // Reads of the status port are polls. A read before the bit can have changed since the
    // last one would give the same answer, so time passes to the next edge instead of a core
    // spinning through it; the read then sees the bit as it is just after that edge, even if a
    // real-time host woke up late.
    ticks at = front_.now();
    const ticks edge = vga::next_edge(status_read_at_);
    if (status_read_ && at < edge) {
        front_.run_until(edge);
        at = edge;
    }
    status_read_ = true;
    status_read_at_ = at;
    return vga::status_at(at);
}

void virtual_pc::copy_to_display(const void* src, uint32_t dwords) {
    const uint32_t bytes = dwords * 4;
    display.write_memory(0, static_cast<const uint8_t*>(src), bytes);
    // A copy of a whole mode 13h picture shows a frame.
    if (bytes >= vga::graphics_bytes) {
        log("show");
        front_.frame_shown();
    }
}

void virtual_pc::write_string(const char* text) {
    // DOS stops at the "$"; a text without one would run on through the whole segment, so the
    // write stops at the segment's end instead, and says so.
    size_t length = 0;
    while (length < segment_bytes && text[length] != '$') ++length;
    fwrite(text, 1, length, console_);
    fflush(console_);
    // The console echoes what goes to standard output, as DOS's CON does: page 0, light grey,
    // a TAB as spaces up to the next multiple of 8 columns (the teletype itself shows its glyph).
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '\t') {
            ::teletype(display, static_cast<uint8_t>(text[i]), 0x07);
            continue;
        }
        do {
            ::teletype(display, ' ', 0x07);
        } while (display.cursor.column % 8 != 0);
    }
    if (length == segment_bytes) {
        warn("DOS write string: no \"$\" within 64 KiB of the text; the write stops there");
    }
}

void virtual_pc::exit(uint8_t code) {
    log("exit %u", code);
    end_run({true, code});
}
