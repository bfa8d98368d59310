// Start-up: DOS jumps to 100h with CS = DS = ES = SS = the PSP's segment.
#include <stdint.h>

#include "machine/pc.h"

// The program's entry routine, named by the build.
[[noreturn]] void PROGRAM_ENTRY();

// The string moves count on a clear direction flag; the compiler's code addresses the stack
// through ESP, so its high half must be 0.
asm(".section .text.start, \"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "    cld\n"
    "    movzwl %sp, %esp\n"
    "    calll start_program\n");

namespace {

// 64 KiB, in paragraphs: the image, back buffer and stack use the whole segment.
constexpr uint16_t segment_paragraphs = 0x1000;

const char short_memory_text[] = "Not enough memory.\r\n$";

}  // namespace

// Called only from _start above, which the optimiser cannot see.
extern "C" [[noreturn, gnu::used, gnu::externally_visible]] void start_program() {
    // DOS gives a .COM all free memory, which may be less than the segment. Word 2 of the PSP
    // is the segment just past it. Check before anything writes to .bss.
    uint16_t top, base;
    asm volatile("movw 2, %0; movw %%cs, %1" : "=r"(top), "=r"(base));
    if (static_cast<uint16_t>(top - base) < segment_paragraphs) {
        dos_write_string(short_memory_text);
        dos_exit(1);
    }
    // DOS leaves whatever was in memory there: zero .bss, 32 bits at a time, upwards (the linker
    // script aligns it and counts its dwords).
    asm volatile("movw $__bss_start, %%di; movw $__bss_dwords, %%cx; xorl %%eax, %%eax; rep stosl"
                 :
                 :
                 : "eax", "ecx", "edi", "memory");
    PROGRAM_ENTRY();
}
