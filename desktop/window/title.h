// The window's title: the program's name, its keys, the window's own keys, and what the window
// is doing (recording, paused), so the state shows where the user looks.
#pragma once

#include <string>
#include <vector>

struct window_state {
    bool paused = false;
    std::vector<std::string> recordings;  // the GIF files being recorded, in the order started
};

// keys: the program's own keys as a user types them ("a d w x c b"), or empty.
std::string window_title(const std::string& program, const std::string& keys,
                         const window_state& state);
