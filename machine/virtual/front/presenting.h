// The front-end kit's presenting: a picture only when the display shows something new, and the
// text screen's changes for a recording, which has no frames to go by.
#pragma once

#include <stdint.h>

#include "machine/virtual/picture.h"
#include "machine/virtual/ticks.h"
#include "machine/virtual/vga.h"

// Tells when the display shows something other than what was last presented: its memory or
// mode changed, or in text mode the cursor's blink phase moved on. An idle demo then costs
// next to nothing to show.
class display_watch {
  public:
    // True when what display shows at now differs from what was last presented; it then counts
    // as presented.
    bool changed(const vga& display, ticks now);
    // The next changed() is true (the window was exposed or resized).
    void invalidate() { version_ = ~0ull; }

  private:
    uint64_t version_ = ~0ull;
    ticks blink_ = -1;
};

// What a front-end presents: the picture of the display, captured only when it changed, into
// one buffer with room for the largest picture from the start, so presenting allocates nothing
// and the pixels stay where they are.
class changed_picture {
  public:
    changed_picture() { image_.pixels.reserve(largest_picture); }
    // The picture to present, or null when the display shows what was presented last.
    const indexed_image* take(const vga& display, ticks now) {
        if (!watch_.changed(display, now)) return nullptr;
        capture(display, now, image_);
        return &image_;
    }
    // The next take() gives the picture, changed or not.
    void invalidate() { watch_.invalidate(); }

  private:
    display_watch watch_;
    indexed_image image_;
};

// The text screen for a recording: it has no frames, so it is recorded whenever it changed.
class text_screen_note {
  public:
    // True when display shows a text screen other than the one last noted; it is then noted.
    bool changed(const vga& display) {
        if (display.graphics() || display.version() == noted_) return false;
        noted_ = display.version();
        return true;
    }

  private:
    uint64_t noted_ = ~0ull;  // the display's version when last noted
};
