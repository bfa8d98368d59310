// Start-up: DOS jumps to 100h with CS = DS = ES = SS = the PSP's segment.
#include <stdint.h>

#include "machine/pc.h"

// The program's entry routine, named by the build.
[[noreturn]] void PROGRAM_ENTRY();

// The string moves count on a clear direction flag; the compiler's code addresses the stack
// through ESP, so its high half must be 0. DOS gives a .COM all free memory, which may be less
// than the 64 KiB segment the image, the back buffer and the stack use: word 2 of the PSP is the
// segment just past it, checked before anything writes to .bss; if it is short, the program
// says so and ends with return code 1 (the terminate comes straight after the write, so nothing
// needs re-establishing between them). DOS leaves whatever was in memory there, so .bss is
// zeroed, 32 bits at a time, upwards (the linker script counts its dwords). Then the optional
// stores of machine/dos/newline_text.cpp, laid out by the linker script between this and the
// call below, which a program that does not use them leaves out.
asm(R"(
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movzwl %sp, %esp
    movw 2, %ax
    movw %cs, %dx
    subw %dx, %ax
    cmpw $0x1000, %ax        # 64 KiB, in paragraphs
    jae 1f
    movw $short_memory_text, %dx
    movb $0x09, %ah          # int 21h AH=09h: write the "$"-terminated string at DS:DX
    int $0x21
    movw $0x4C01, %ax        # int 21h AH=4Ch: terminate with return code 1
    int $0x21
1:  movw $__bss_start, %di
    movw $__bss_dwords, %cx
    xorl %eax, %eax
    rep stosl

    .section .text.start.run, "ax"
    calll start_program

    .section .rodata.short_memory_text, "a"
short_memory_text:
    .ascii "Not enough memory.\r\n$"
)");

// Reached only from _start above, which the optimiser cannot see.
extern "C" [[noreturn, gnu::used, gnu::externally_visible]] void start_program() {
    PROGRAM_ENTRY();
}
