// A virtual PC for tests: a front-end with a virtual clock that the test moves, keys the test
// presses, and the trace and standard output kept in memory.
#pragma once

#include <stdio.h>

#include <string>

#include "machine/virtual/front_end.h"
#include "machine/virtual/key_words.h"
#include "machine/virtual/virtual_pc.h"

class test_front_end : public front_end {
  public:
    ticks now() const override { return clock_; }
    void run_until(ticks t) override {
        // A test that waits for ever is a failing test, not a hanging one.
        if (t > limit) throw power_off{124};
        clock_ = t;
    }
    void run_until_key() override { throw power_off{124}; }
    ticks limit = 3600 * 1000 * ticks_per_ms;

  private:
    ticks clock_ = 0;
};

// A stream kept in memory.
class memory_file {
  public:
    memory_file() : file(open_memstream(&text_, &size_)) {}
    ~memory_file() {
        fclose(file);
        free(text_);
    }
    std::string text() {
        fflush(file);
        return std::string(text_, size_);
    }

  private:
    char* text_ = nullptr;
    size_t size_ = 0;

  public:
    FILE* file;
};

class test_machine {
  public:
    // The services act on this machine at once; run() runs program on it from power-on.
    explicit test_machine(program_entry program = nullptr)
        : pc(front, trace_.file, program, console_.file) {
        virtual_pc::current = &pc;
    }
    ~test_machine() { virtual_pc::current = nullptr; }
    std::string trace() { return trace_.text(); }
    std::string console() { return console_.text(); }

    test_front_end front;

  private:
    memory_file trace_;
    memory_file console_;

  public:
    virtual_pc pc;
};

// The key word the keyboard gives for a key named as scripts name it ("d", "shift+d", "f1").
inline uint16_t key_word(const char* name) { return *look_up_key(name).word; }

// The characters of a text-mode row, without its trailing spaces.
inline std::string row_text(const vga& display, int row) {
    std::string s;
    for (int column = 0; column < vga::text_columns; ++column) {
        s += static_cast<char>(display.cell(row, column) & 0xFF);
    }
    return s.substr(0, s.find_last_not_of(' ') + 1);
}
