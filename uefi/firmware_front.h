// The front-end on UEFI firmware: the virtual PC in real time on the firmware's clock, its
// keys from Simple Text Input Ex, its display through GOP whenever it changed.
#pragma once

#include <stdint.h>

#include <optional>

#include "machine/virtual/front/presenting.h"
#include "machine/virtual/front/real_time.h"
#include "uefi/firmware.h"
#include "uefi/firmware_clock.h"
#include "uefi/gop_screen.h"
#include "uefi/stroke_keys.h"

// The frames shown so far and when the last one was, in machine time (us), for the bench
// (bench/uefi_figures.sh), which finds it in the PC's memory by its tag.
struct pace_note {
    char tag[16];
    uint64_t frames;
    int64_t last_us;
};
extern pace_note shown_pace;

class firmware_front : public real_time_front_end {
  public:
    // Finds the keyboard; gives up without one.
    firmware_front();

    ticks now() const override { return clock_.now(); }
    void frame_shown() override;
    void program_ended() override { present_if_changed(); }

    // After the run: shows what the display shows, keeping the cursor blinking, until a key.
    void wait_for_a_key();

  private:
    // The firmware's keystrokes, and the keyboard's repeats that are due.
    void take_events() override;
    // Shows a changed display first, within the sleep: showing a frame takes milliseconds
    // under emulation, which a poll for the retrace, just before it, cannot spare.
    void sleep_for(ticks wake) override;
    void present_if_changed();

    firmware_clock clock_;
    gop_screen screen_;
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input_ = nullptr;
    std::optional<stroke_keys> strokes_;  // once the machine has attached its keyboard
    changed_picture picture_;
};
