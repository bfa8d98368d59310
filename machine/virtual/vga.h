// The VGA adapter: the current mode, display memory (the graphics window at A000h and the text
// cells at B800h), the cursor, the DAC palette, and the retrace status derived from the time
// within the frame.
#pragma once

#include <stdint.h>

#include <array>

#include "machine/pc.h"
#include "machine/virtual/ticks.h"

struct rgb6 {
    uint8_t r, g, b;  // 6-bit DAC values, 0..63
};

using palette = std::array<rgb6, 256>;

// The palette the BIOS loads when it sets mode 13h.
extern const palette default_palette;

// A 6-bit DAC value as the 8-bit value the monitor shows.
constexpr uint8_t dac_to_8bit(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

struct cursor_position {
    int row = 0, column = 0;
};

class vga {
  public:
    static constexpr int memory_bytes = 65536;  // the window at A000:0000
    // Mode 13h: 320 x 200 pixels, one byte each, row by row from A000:0000.
    static constexpr uint8_t graphics_mode = mode_13h;
    static constexpr int graphics_width = 320;
    static constexpr int graphics_height = 200;
    static constexpr int graphics_bytes = graphics_width * graphics_height;  // 64,000
    static constexpr uint8_t text_mode = mode_text;
    static constexpr int text_columns = 80;  // mode 03h: 80 x 25 cells at B800:0000
    static constexpr int text_rows = 25;
    static constexpr uint16_t blank_cell = 0x0720;  // a space, grey on black

    // Setting a mode clears display memory, blanks the text cells, puts the cursor home and
    // loads the default palette.
    void set_mode(uint8_t mode);
    uint8_t mode() const { return mode_; }
    bool graphics() const { return mode_ == graphics_mode; }
    void write_memory(uint32_t offset, const uint8_t* bytes, uint32_t count);
    const uint8_t* memory() const { return memory_.data(); }
    uint8_t* memory() { return memory_.data(); }
    const palette& colors() const { return palette_; }
    // Goes up whenever what the display shows may have changed (memory, cells, cursor, mode,
    // palette), so a front-end presents only then.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

    // Text cells row by row: character code low, attribute high (background, foreground).
    uint16_t& cell(int row, int column) { return cells_[row * text_columns + column]; }
    uint16_t cell(int row, int column) const { return cells_[row * text_columns + column]; }
    // The cursor of display page 0, the only page this adapter shows.
    cursor_position cursor;

    // Input status register 1 at time t: bits 3 and 0 set during vertical retrace.
    static uint8_t status_at(ticks t);
    // The first time after t at which the retrace bit changes.
    static ticks next_edge(ticks t);

  private:
    static std::array<uint16_t, text_columns * text_rows> blank_cells() {
        std::array<uint16_t, text_columns * text_rows> cells;
        cells.fill(blank_cell);
        return cells;
    }

    uint64_t version_ = 0;
    uint8_t mode_ = text_mode;  // DOS runs in 80 x 25 colour text
    std::array<uint8_t, memory_bytes> memory_ = {};
    std::array<uint16_t, text_columns* text_rows> cells_ = blank_cells();
    palette palette_ = default_palette;
};
