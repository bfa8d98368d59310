// machine/pc.h on a real PC.
#include "machine/pc.h"

#include "machine/dos/bios.h"

void bios_set_mode(uint8_t mode) {
    regs r;
    r.ax = ah(0x00, mode);  // int 10h AH=00h: set video mode
    intcall<0x10>(r);
}

void bios_teletype(char c, uint8_t page, uint8_t color) {
    regs r;
    r.ax = ah(0x0E, static_cast<uint8_t>(c));  // int 10h AH=0Eh: teletype AL, page BH, colour BL
    r.bx = static_cast<uint16_t>(page << 8 | color);
    intcall<0x10>(r);
}

uint8_t bios_video_page() {
    regs r;
    r.ax = ah(0x0F);  // int 10h AH=0Fh: get video mode; BH = active page
    intcall<0x10>(r);
    return static_cast<uint8_t>(r.bx >> 8);
}

void bios_wait(uint16_t high, uint16_t low) {
    regs r;
    r.ax = ah(0x86);  // int 15h AH=86h: wait CX:DX microseconds; the carry flag is not looked at
    r.cx = high;
    r.dx = low;
    intcall<0x15>(r);
}

bool bios_key_ready() {
    regs r;
    r.ax = ah(0x01);  // int 16h AH=01h: check for keystroke; ZF set when none waits
    return !intcall<0x16>(r);
}

uint16_t bios_key_read() {
    regs r;
    r.ax = ah(0x00);  // int 16h AH=00h: read keystroke, waiting for one
    intcall<0x16>(r);
    return r.ax;
}

uint8_t inb(uint16_t port) { return inb_port(port); }

void copy_to_display(const void* src, uint16_t dwords) {
    // g++ has no segment address spaces in C++, so ES is pointed at A000h for one string move.
    uint32_t to = 0;
    asm volatile("pushw %%es; movw %[seg], %%es; rep movsl; popw %%es"
                 : "+S"(src), "+D"(to), "+c"(dwords)
                 : [seg] "r"(static_cast<uint16_t>(0xA000))
                 : "memory");
}

void dos_write_string(const char* text) {
    regs r;
    r.ax = ah(0x09);  // int 21h AH=09h: write "$"-terminated string at DS:DX
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text));
    intcall<0x21>(r);
}

void dos_exit(uint8_t code) {
    regs r;
    r.ax = ah(0x4C, code);  // int 21h AH=4Ch: terminate with return code
    intcall<0x21>(r);
    __builtin_unreachable();
}
