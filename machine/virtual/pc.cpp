// machine/pc.h on the virtual PC (the desktop program and the web page): each service goes to
// the machine that is switched on.
#include "machine/pc.h"

#include <string.h>

#include <bit>

#include "machine/virtual/virtual_pc.h"

void bios_set_mode(uint8_t mode) { virtual_pc::current->set_mode(mode); }
void bios_teletype(char c, uint8_t page, uint8_t color) {
    virtual_pc::current->teletype(c, page, color);
}
uint8_t bios_video_page() { return virtual_pc::video_page(); }
void bios_wait(uint16_t high, uint16_t low) {
    virtual_pc::current->wait(static_cast<uint32_t>(high) << 16 | low);
}
bool bios_key_ready() { return virtual_pc::current->key_ready(); }
uint16_t bios_key_read() { return virtual_pc::current->key_read(); }
uint8_t inb(uint16_t port) { return virtual_pc::current->read_port(port); }
void copy_to_display(const void* src, uint16_t dwords) {
    virtual_pc::current->copy_to_display(src, dwords);
}
void store_dwords(void* to, uint32_t value, uint16_t dwords) {
    // The same bytes in the same places as a rep stosd, stored at the host's memory speed.
    uint8_t* cells = static_cast<uint8_t*>(to);
    const size_t bytes = size_t{dwords} * 4;
    if (bytes == 0) return;
    if (std::rotl(value, 8) == value) {  // four equal bytes (the buffer clear): a byte fill
        memset(cells, static_cast<uint8_t>(value), bytes);
        return;
    }
    // Any other pattern doubles: each copy repeats what is stored so far.
    memcpy(cells, &value, 4);
    for (size_t done = 4; done < bytes;) {
        const size_t next = done < bytes - done ? done : bytes - done;
        memcpy(cells + done, cells, next);
        done += next;
    }
}
void dos_write_string(const char* text) { virtual_pc::current->write_string(text); }
void dos_exit(uint8_t code) { virtual_pc::current->exit(code); }
