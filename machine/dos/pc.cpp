// machine/pc.h on a real PC.
#include "machine/pc.h"

#include "machine/dos/bios.h"

void bios_set_mode(uint8_t mode) {
    intcall<0x10>(ah(0x00, mode));  // int 10h AH=00h: set video mode AL
}

void bios_teletype(char c, uint8_t page, uint8_t color) {
    // int 10h AH=0Eh: teletype AL on page BH, in colour BL
    intcall_bx<0x10>(ah(0x0E, static_cast<uint8_t>(c)), static_cast<uint16_t>(page << 8 | color));
}

uint8_t bios_video_page() {
    // int 10h AH=0Fh: get video mode; the active page comes back in BH
    return static_cast<uint8_t>(intcall_out_bx<0x10>(ah(0x0F)) >> 8);
}

void bios_wait(uint16_t high, uint16_t low) {
    // int 15h AH=86h: wait CX:DX microseconds; the carry flag is not looked at
    intcall_cx_dx<0x15>(ah(0x86), high, low);
}

bool bios_key_ready() {
    return !intcall_zf<0x16>(ah(0x01));  // int 16h AH=01h: check for keystroke; ZF set if none
}

uint16_t bios_key_read() {
    return intcall<0x16>(ah(0x00));  // int 16h AH=00h: read keystroke, waiting for one
}

uint8_t inb(uint16_t port) { return inb_port(port); }

void copy_to_display(const void* src, uint16_t dwords) {
    // g++ has no segment address spaces in C++, so ES is pointed at A000h for one string move.
    // Real mode string moves address through SI, DI and count in CX, so 16-bit loads do.
    asm volatile(
        "movw %w[src], %%si; xorw %%di, %%di; movw %[n], %%cx\n\t"
        "pushw %%es; pushw $0xA000; popw %%es; rep movsl; popw %%es"
        :
        : [src] "ri"(src), [n] "ri"(dwords)
        : "ecx", "esi", "edi", "memory");
}

void store_dwords(void* to, uint32_t value, uint16_t dwords) {
    asm volatile("movw %w[to], %%di; movw %[n], %%cx; rep stosl"
                 :
                 : [to] "ri"(to), [n] "ri"(dwords), "a"(value)
                 : "ecx", "edi", "memory");
}

void dos_write_string(const char* text) {
    // int 21h AH=09h: write the "$"-terminated string at DS:DX
    intcall_dx<0x21>(ah(0x09), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text)));
}

void dos_exit(uint8_t code) {
    intcall_no_return<0x21>(ah(0x4C, code));  // int 21h AH=4Ch: terminate with return code AL
}
