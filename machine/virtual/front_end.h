// A front-end: what supplies the virtual PC's time and input and shows its display. It is handed
// the machine's keyboard and display, nothing more. Four stand behind this interface:
// desktop/headless/ (a virtual clock and scripted keys), desktop/window/ (an SDL window in real
// time), web/web_page.cpp (the page, in real time) and uefi/ (UEFI firmware, in real time);
// what they share is in front/, the kit (docs/front-ends.md). How a run ends from inside the
// program is machine_end.h.
#pragma once

#include <string>

#include "machine/virtual/keyboard.h"
#include "machine/virtual/ticks.h"
#include "machine/virtual/vga.h"

// A program the machine runs: its entry routine, which ends through DOS.
using program_entry = void (*)();

class front_end {
  public:
    virtual ~front_end() = default;
    // Machine time since power-on.
    virtual ticks now() const = 0;
    // Lets machine time pass up to t, delivering input on the way. May switch the machine off.
    virtual void run_until(ticks t) = 0;
    // Lets machine time pass until a key has reached the keyboard buffer: by default 50 ms at
    // a time, each through run_until.
    virtual void run_until_key() {
        while (keys_->empty()) run_until(now() + 50 * ticks_per_ms);
    }
    // The program has just written a whole frame into display memory.
    virtual void frame_shown() {}
    // The program has ended; the display stays as it left it.
    virtual void program_ended() {}

    // What of the machine a front-end drives: its keyboard and the display it shows. Set by the
    // machine itself.
    void attach(keyboard& keys, const vga& display) {
        keys_ = &keys;
        display_ = &display;
    }

  protected:
    keyboard* keys_ = nullptr;
    const vga* display_ = nullptr;
};

// Thrown by a front-end to switch the machine off (the window was closed, a stop signal came, a
// script ran out of time); run() returns status.
struct power_off {
    int status;
};

// Thrown when the program ends through DOS; run() returns its return code.
struct program_exit {
    int code;
};

// Thrown when the host itself fails (a trace or a shot that cannot be written): what went wrong,
// for the front-end to say in one line (the desktop program then exits with status 3).
struct host_failure {
    std::string what;
};
