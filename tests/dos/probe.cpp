// PROBE.COM [s|p]: runs DEMO.COM under test conditions and ends with its return code.
//
// Always, it first fills all the memory DOS will give DEMO.COM with A5h bytes, so a program
// that leaves its .bss as it found it shows a wrong frame. Then:
//   s  short memory: DEMO.COM gets only 32 KiB, as on a crowded machine;
//   p  pace: it hooks int 15h AH=86h, which DEMO.COM calls once a pass, counts the passes over
//      5 s of BIOS ticks, then types "b" (int 16h AH=05h) and, after DEMO.COM has ended, writes
//      "passes N ticks T" to standard output.
#include <stdint.h>

#include "machine/dos/bios.h"

// Our block will be 4 KiB, so the stack moves below that first.
asm(".section .text.start, \"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "    cld\n"
    "    movl $0x0FFC, %esp\n"
    "    calll probe\n");

// The int 15h hook. It runs on DEMO.COM's stack with DEMO.COM's DS, so its data is reached
// through CS, and every register it uses is saved.
asm(".section .text\n"
    "int15_hook:\n"
    "    cmpb $0x86, %ah\n"
    "    jne 9f\n"
    "    pushw %ax\n"
    "    pushw %cx\n"
    "    pushw %ds\n"
    "    pushw $0x40\n"
    "    popw %ds\n"
    "    movw 0x6C, %ax\n"  // BIOS tick count, low word (0040:006C)
    "    popw %ds\n"
    "    incw %cs:hook_calls\n"
    "    cmpw $1, %cs:hook_calls\n"
    "    jne 1f\n"
    "    movw %ax, %cs:hook_start\n"
    "1:  subw %cs:hook_start, %ax\n"
    "    cmpw $0, %cs:hook_ticks\n"
    "    jne 8f\n"
    "    cmpw $91, %ax\n"  // 5 s of 18.2 Hz ticks
    "    jb 8f\n"
    "    movw %ax, %cs:hook_ticks\n"
    "    movw %cs:hook_calls, %ax\n"
    "    decw %ax\n"
    "    movw %ax, %cs:hook_passes\n"
    "    movw $0x0500, %ax\n"  // int 16h AH=05h: store keystroke CX in the keyboard buffer
    "    movw $0x3062, %cx\n"  // "b"
    "    int $0x16\n"
    "8:  popw %cx\n"
    "    popw %ax\n"
    "9:  ljmp *%cs:old_int15\n"
    ".section .data\n"
    ".globl hook_calls, hook_start, hook_ticks, hook_passes, old_int15\n"
    "hook_calls: .word 0\n"
    "hook_start: .word 0\n"
    "hook_ticks: .word 0\n"
    "hook_passes: .word 0\n"
    "old_int15: .long 0\n");

extern "C" {
extern volatile uint16_t hook_ticks, hook_passes;
extern volatile uint32_t old_int15;
void int15_hook();
}

namespace {

constexpr uint16_t own_paragraphs = 0x100;   // 4 KiB
constexpr uint16_t left_paragraphs = 0x800;  // 32 KiB for DEMO.COM and its environment
constexpr uint32_t fill_pattern = 0xA5A5A5A5;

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
char figures[] = "passes 00000 ticks 00000\r\n$";

uint16_t offset_of(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

// Fills paragraphs from segment on with the pattern, 64 KiB at a time.
void fill_memory(uint16_t segment, uint16_t paragraphs) {
    while (paragraphs) {
        const uint16_t chunk = paragraphs < 0x1000 ? paragraphs : 0x0FFF;
        uint32_t dwords = chunk * 4u;  // 16 bytes a paragraph
        asm volatile("pushw %%es; movw %[seg], %%es; xorw %%di, %%di; rep stosl; popw %%es"
                     : "+c"(dwords)
                     : [seg] "r"(segment), "a"(fill_pattern)
                     : "edi", "memory");
        segment = static_cast<uint16_t>(segment + chunk);
        paragraphs = static_cast<uint16_t>(paragraphs - chunk);
    }
}

// The interrupt vector table entry of int 15h, at 0000:0054.
uint32_t swap_int15(uint32_t handler) {
    uint32_t old;
    asm volatile(
        "pushw %%es; xorw %%bx, %%bx; movw %%bx, %%es; cli\n\t"
        "movl %%es:0x54, %0; movl %1, %%es:0x54; sti; popw %%es"
        : "=&r"(old)
        : "r"(handler)
        : "ebx", "memory");
    return old;
}

void write_number(char* at, uint16_t n) {
    for (int i = 4; i >= 0; --i, n = static_cast<uint16_t>(n / 10))
        at[i] = static_cast<char>('0' + n % 10);
}

}  // namespace

extern "C" [[noreturn, gnu::used, gnu::externally_visible]] void probe() {
    uint16_t cs, top;
    asm volatile("movw %%cs, %0; movw 2, %1" : "=r"(cs), "=r"(top));
    const uint8_t mode = *reinterpret_cast<const uint8_t*>(0x82);  // first letter of the tail

    // Everything past our 4 KiB is ours until we shrink: fill it, then give it back.
    fill_memory(static_cast<uint16_t>(cs + own_paragraphs),
                static_cast<uint16_t>(top - cs - own_paragraphs));
    intcall_bx<0x21>(ah(0x4A), own_paragraphs);  // int 21h AH=4Ah: resize our block (ES = PSP)

    if (mode == 's') {
        // int 21h AH=48h: allocate; asking for FFFFh fails with BX = the largest free block
        uint16_t largest;
        asm volatile("pushw %%es; int $0x21; popw %%es"
                     : "=b"(largest)
                     : "a"(ah(0x48)), "b"(0xFFFF)
                     : "ecx", "edx", "esi", "edi", "ebp", "cc", "memory");
        intcall_bx<0x21>(ah(0x48), static_cast<uint16_t>(largest - left_paragraphs));
    }
    uint32_t old = 0;
    if (mode == 'p') {
        old = swap_int15(static_cast<uint32_t>(cs) << 16 |
                         offset_of(reinterpret_cast<void*>(int15_hook)));
        old_int15 = old;
    }

    block = {0, offset_of(tail), cs, offset_of(fcb), cs, offset_of(fcb), cs};
    // int 21h AX=4B00h: load and run DS:DX with parameters at ES:BX (ES = DS = CS here). DOS
    // may come back with another DS, so it is set again from CS.
    asm volatile("pushw %%es; int $0x21; popw %%es; movw %%cs, %%ax; movw %%ax, %%ds"
                 :
                 : "a"(ah(0x4B, 0x00)), "d"(offset_of(program)), "b"(offset_of(&block))
                 : "ecx", "esi", "edi", "ebp", "cc", "memory");

    if (mode == 'p') {
        swap_int15(old);
        write_number(figures + 7, hook_passes);
        write_number(figures + 19, hook_ticks);
        intcall_dx<0x21>(ah(0x09), offset_of(figures));  // int 21h AH=09h: write string
    }
    // int 21h AH=4Dh: return code of the program that ended, in AL; then end with it (4Ch)
    const uint16_t code = intcall<0x21>(ah(0x4D));
    intcall<0x21>(ah(0x4C, static_cast<uint8_t>(code)));
    __builtin_unreachable();
}
