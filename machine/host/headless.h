// The headless front-end: a virtual clock that runs as fast as the host allows, with keys and
// screenshots from a script.
#pragma once

#include <string>
#include <vector>

#include "machine/host/front_end.h"
#include "machine/host/script.h"

class virtual_pc;

class headless : public front_end {
  public:
    // The machine is switched off 1 s of machine time after the last event.
    explicit headless(std::vector<script_event> events);

    ticks now() const override { return clock_; }
    void run_until(ticks t) override;
    void run_until_key() override;

    static constexpr int timed_out = 124;

  private:
    void fire(const script_event& event);

    std::vector<script_event> events_;
    size_t next_ = 0;
    ticks clock_ = 0;
    ticks off_at_;
};

// Runs the program on a virtual PC driven by a script; returns the exit status.
int run_headless(const std::vector<script_event>& events, FILE* trace);
