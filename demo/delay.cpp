/*
 * Hands the BIOS wait its microseconds as high and low 16-bit halves.
 */
#include "demo/demo.h"
#include "machine/pc.h"

void delay_us(uint32_t microseconds) {
    bios_wait(static_cast<uint16_t>(microseconds >> 16), static_cast<uint16_t>(microseconds));
}
