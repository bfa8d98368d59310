/*
 * Answers the demo's key questions from the BIOS, keeping only the newest key.
 */
#include "demo/demo.h"
#include "machine/pc.h"

bool key_pressed() { return bios_key_ready(); }

uint16_t get_key() { return bios_key_read(); }

uint16_t flush_keys(uint16_t key) {
    while (key_pressed()) key = get_key();
    return key;
}
