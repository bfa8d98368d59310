// The VGA adapter: the current mode, display memory, the DAC palette, and the retrace status
// derived from the time within the frame.
#pragma once

#include <stdint.h>

#include <array>

#include "machine/host/ticks.h"

struct rgb6 {
    uint8_t r, g, b;  // 6-bit DAC values, 0..63
};

using palette = std::array<rgb6, 256>;

// The palette the BIOS loads when it sets mode 13h.
extern const palette default_palette;

// A 6-bit DAC value as the 8-bit value the monitor shows.
constexpr uint8_t dac_to_8bit(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

class vga {
  public:
    static constexpr int memory_bytes = 65536;  // the window at A000:0000

    // Setting a mode clears display memory and loads the default palette.
    void set_mode(uint8_t mode);
    uint8_t mode() const { return mode_; }
    void write_memory(uint32_t offset, const uint8_t* bytes, uint32_t count);
    const uint8_t* memory() const { return memory_.data(); }
    const palette& colors() const { return palette_; }

    // Input status register 1 at time t: bits 3 and 0 set during vertical retrace.
    static uint8_t status_at(ticks t);
    // The first time after t at which the retrace bit changes.
    static ticks next_edge(ticks t);

  private:
    uint8_t mode_ = 0x03;  // DOS runs in 80 x 25 colour text
    std::array<uint8_t, memory_bytes> memory_ = {};
    palette palette_ = default_palette;
};
