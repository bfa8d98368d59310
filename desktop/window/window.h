// The window front-end: the display in an SDL2 window, running in real time with keys from the
// host keyboard, the window's own keys (fullscreen, screenshot, recording, pause) on top.
#pragma once

#include <string>

#include "machine/virtual/front_end.h"

// The exit status when the window's display goes away.
constexpr int display_lost_status = 4;

struct window_options {
    int scale = 3;                      // window size: 320 x 240 (4:3) or 320 x 200, times this
    bool aspect = true;                 // 4:3, as the mode looked on a monitor; else square pixels
    bool fullscreen = false;            // start in fullscreen (Alt+Enter or F11 toggles it)
    std::string capture_dir = ".";      // where Ctrl+F5 and Shift+Ctrl+F5 save NAME_NNN.png/.gif
    const char* record_path = nullptr;  // record the whole run as a GIF
    std::string keys;                   // the program's keys, for the title ("a d w x c b")
};

// Runs program in a window, with a trace at trace_path (when not null) opened once the window
// is; returns the exit status (2 when no window can be opened).
int run_window(program_entry program, const window_options& options, const char* trace_path);
