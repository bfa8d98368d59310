// The ACPI power management timer, which runs at 3.579545 MHz on every PC that has one, found
// through the firmware's ACPI tables: what the time-stamp counter is measured against.
#pragma once

#include <stdint.h>

class acpi_timer {
  public:
    // Finds the timer's I/O port in the ACPI tables (the FADT's PM_TMR_BLK); none on a PC
    // without ACPI 2.0 tables or with a hardware-reduced ACPI.
    acpi_timer();
    bool found() const { return port_ != 0; }
    // Its count, 24 or 32 bits wide.
    uint32_t count() const;
    uint32_t mask() const { return wide_ ? 0xFFFFFFFFu : 0xFFFFFFu; }

    static constexpr uint64_t hertz = 3579545;

  private:
    uint16_t port_ = 0;
    bool wide_ = false;
};
