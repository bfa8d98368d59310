// The demo: start-up into mode 13h, the frame loop, the scene and the keys that change it.
#pragma once

#include <stdint.h>

// Scene state: where the sprite's top-left pixel is, and the colour of everything else.
extern int16_t sprite_y;
extern int16_t sprite_x;
extern uint8_t bg_color;

constexpr uint32_t frame_delay_us = 65535;

// The program's entry and whole control flow. Ends the program through DOS; never returns.
[[noreturn]] void run_demo();

// Acts on one key word by its character code. Returns true for the key that ends the demo.
bool apply_key(uint16_t key);

// True when a key word waits in the BIOS keyboard buffer; it stays there.
bool key_pressed();

// Removes and returns the oldest waiting key word; waits for one if none is there.
uint16_t get_key();

// Reads keys while any wait and returns the last one read, or key when none was.
uint16_t flush_keys(uint16_t key);

// Waits through the BIOS for the given number of microseconds.
void delay_us(uint32_t microseconds);
