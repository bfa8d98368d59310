// The headless front-end: a virtual clock that runs as fast as the host allows, with keys and
// screenshots from a script.
#pragma once

#include <string>
#include <vector>

#include "desktop/headless/script.h"
#include "machine/virtual/front/presenting.h"
#include "machine/virtual/front_end.h"
#include "machine/virtual/picture.h"

class headless : public front_end {
  public:
    // The machine is switched off 1 s of machine time after the last event. script names the
    // script in messages.
    headless(std::vector<script_event> events, std::string script);

    ticks now() const override { return clock_; }
    void run_until(ticks t) override;
    void run_until_key() override;
    // The machine stays on for the script's shots, which show the screen as the program left it.
    void program_ended() override;
    // Every frame shown goes to recording too, from now on, and the text screen whenever it
    // changed.
    void record(frame_sink* recording) { recording_ = recording; }
    void frame_shown() override;

    static constexpr int timed_out = 124;

  private:
    void fire(const script_event& event);
    ticks next_due() const;
    void note_text_screen();

    std::vector<script_event> events_;
    frame_sink* recording_ = nullptr;
    text_screen_note text_screen_;
    std::string script_;
    size_t next_ = 0;
    ticks clock_ = 0;
    ticks off_at_;
};

// Runs program on a virtual PC driven by a script, with a trace at trace_path and a GIF
// recording of the whole run at record_path (each when not null); returns the exit status.
int run_headless(program_entry program, const std::vector<script_event>& events,
                 const char* trace_path = nullptr, const std::string& script = "script",
                 const char* record_path = nullptr);
