// A virtual PC for tests: a virtual clock that the test moves, keys the test presses, and a
// trace kept in memory.
#pragma once

#include <stdio.h>

#include <string>

#include "machine/host/front_end.h"
#include "machine/host/virtual_pc.h"

class test_clock : public front_end {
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

class test_machine {
  public:
    test_machine() : trace_(open_memstream(&text_, &size_)), pc(clock, trace_) {
        virtual_pc::current = &pc;
    }
    ~test_machine() {
        virtual_pc::current = nullptr;
        fclose(trace_);
        free(text_);
    }
    std::string trace() {
        fflush(trace_);
        return std::string(text_, size_);
    }

    test_clock clock;

  private:
    char* text_ = nullptr;
    size_t size_ = 0;
    FILE* trace_;

  public:
    virtual_pc pc;
};
