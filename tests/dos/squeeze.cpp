// SQUEEZE.COM: runs DEMO.COM with less than 64 KiB of memory free, as on a crowded machine,
// and ends with its return code. It shrinks itself to 4 KiB, takes all free memory but 32 KiB,
// then runs DEMO.COM in what is left.
#include <stdint.h>

#include "machine/dos/bios.h"

// Our block will be 4 KiB, so the stack moves below that first.
asm(".section .text.start, \"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "    cld\n"
    "    movl $0x0FFC, %esp\n"
    "    calll squeeze\n");

namespace {

constexpr uint16_t own_paragraphs = 0x100;   // 4 KiB
constexpr uint16_t left_paragraphs = 0x800;  // 32 KiB for DEMO.COM and its environment

struct [[gnu::packed]] exec_block {
    uint16_t environment;  // 0: a copy of ours
    uint16_t tail_offset, tail_segment;
    uint16_t fcb1_offset, fcb1_segment;
    uint16_t fcb2_offset, fcb2_segment;
};

const char program[] = "DEMO.COM";
const char tail[] = "\0\r";  // an empty command tail
// A blank FCB (default drive, name all spaces) for both of the child's FCBs.
uint8_t fcb[16] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
exec_block block;

}  // namespace

extern "C" [[noreturn, gnu::used, gnu::externally_visible]] void squeeze() {
    uint16_t cs;
    asm volatile("movw %%cs, %0" : "=r"(cs));

    regs r;
    r.ax = ah(0x4A);  // int 21h AH=4Ah: resize our memory block (ES = PSP) to BX paragraphs
    r.bx = own_paragraphs;
    intcall<0x21>(r);

    r = {};
    r.ax = ah(0x48);  // int 21h AH=48h: allocate; asking for FFFFh fails with BX = largest free
    r.bx = 0xFFFF;
    intcall<0x21>(r);
    const uint16_t largest = r.bx;
    r = {};
    r.ax = ah(0x48);
    r.bx = static_cast<uint16_t>(largest - left_paragraphs);
    intcall<0x21>(r);

    block = {0,  static_cast<uint16_t>(reinterpret_cast<uintptr_t>(tail)),
             cs, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(fcb)),
             cs, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(fcb)),
             cs};
    r = {};
    r.ax = ah(0x4B, 0x00);  // int 21h AX=4B00h: load and run DS:DX with parameters at ES:BX
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(program));
    r.bx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&block));
    intcall<0x21>(r);

    r = {};
    r.ax = ah(0x4D);  // int 21h AH=4Dh: return code of the program that ended, in AL
    intcall<0x21>(r);
    r.ax = ah(0x4C, static_cast<uint8_t>(r.ax));  // int 21h AH=4Ch: end with that code
    intcall<0x21>(r);
    __builtin_unreachable();
}
