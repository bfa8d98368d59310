// Time on the firmware: the processor's time-stamp counter, measured at start (three times
// 100 ms) against the ACPI timer, or the firmware's Stall on a PC without one, for the clock; the
// firmware's timer for the long part of a sleep (it fires on its own ticks, 10 ms in OVMF) and
// Stall for the rest, so no sleep ends late and none spins a whole pass.
#pragma once

#include <stdint.h>

#include "machine/virtual/ticks.h"
#include "uefi/firmware.h"

class firmware_clock {
  public:
    // Measures the counter; makes the timer. Gives up without a timer.
    firmware_clock();
    ~firmware_clock();
    firmware_clock(const firmware_clock&) = delete;
    firmware_clock& operator=(const firmware_clock&) = delete;

    // Time since the clock was made.
    ticks now() const;
    // Sleeps for span, or until wake (an event, such as a key's) is signalled if sooner.
    void sleep(ticks span, EFI_EVENT wake);

    // What the timer may be late by, on top of the span it was set for.
    static constexpr ticks timer_slack = 12 * ticks_per_ms;

  private:
    uint64_t start_ = 0;
    uint64_t counts_per_ms_ = 1;
    EFI_EVENT timer_ = nullptr;
};
