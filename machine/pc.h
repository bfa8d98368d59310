// The PC services the program relies on: BIOS, VGA and DOS.
//
// This is the whole boundary between the program and the machine. machine/dos/ implements it
// on a real PC; machine/virtual/ implements it on a virtual PC of our own.
#pragma once

#include <stdint.h>

// BIOS video, int 10h AH=00h: set a video mode (13h: 320 x 200 x 256, 03h: 80 x 25 text).
void bios_set_mode(uint8_t mode);

// BIOS video, int 10h AH=0Eh: teletype one character at the cursor of a display page and move
// the cursor on; CR, LF, backspace and bell act, the rest are drawn (in graphics modes in the
// given colour).
void bios_teletype(char c, uint8_t page, uint8_t color);

// BIOS video, int 10h AH=0Fh: the active display page.
uint8_t bios_video_page();

// BIOS system services, int 15h AH=86h: wait for high:low microseconds. The result is not used.
void bios_wait(uint16_t high, uint16_t low);

// BIOS keyboard, int 16h AH=01h: is a key word waiting? It stays in the buffer.
bool bios_key_ready();

// BIOS keyboard, int 16h AH=00h: remove and return the oldest key word, waiting for one if none.
uint16_t bios_key_read();

// Read an I/O port (the program reads only the VGA input status register 1, 3DAh).
uint8_t inb(uint16_t port);

// Copy 32-bit words to VGA display memory from A000:0000 on, in ascending address order.
void copy_to_display(const void* src, uint16_t dwords);

// Processor, 80386 string store: value into dwords consecutive 32-bit cells from to on,
// ascending.
void store_dwords(void* to, uint32_t value, uint16_t dwords);

// DOS, int 21h AH=09h: write a "$"-terminated text to standard output, without the "$".
void dos_write_string(const char* text);

// DOS, int 21h AH=4Ch: end the program with a return code. Never returns.
[[noreturn]] void dos_exit(uint8_t code);

// VGA ports and memory layout.
constexpr uint16_t vga_status_port = 0x3DA;   // input status register 1
constexpr uint8_t vga_status_retrace = 0x08;  // bit 3: vertical retrace under way
constexpr uint8_t mode_13h = 0x13;            // 320 x 200, 256 colours
constexpr uint8_t mode_text = 0x03;           // 80 x 25 colour text
