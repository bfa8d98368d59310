// Host key presses as the window sees them: the key word the BIOS would store for one, or the
// window's own command it stands for (which never reaches the program).
#pragma once

#include <SDL_keyboard.h>
#include <stdint.h>

#include <optional>

// The key word a US keyboard gives for the host key, with the host's Shift, Ctrl, Alt, Caps
// Lock and NumLock; none for a key the BIOS read service gives nothing for.
std::optional<uint16_t> key_word_for(const SDL_Keysym& key);

enum class window_command {
    none,         // the key is the program's
    fullscreen,   // Alt+Enter, F11
    screenshot,   // Ctrl+F5
    record_clip,  // Shift+Ctrl+F5, or Ctrl+Alt+F5 where the desktop lets it through
    pause,        // Pause, Alt+Pause
};
window_command window_command_for(const SDL_Keysym& key);
