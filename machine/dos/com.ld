/* A DOS .COM image: one 64 KiB segment, the program loaded at 100h after the PSP, .bss and the
   stack above it. DOS sets SP near the top of the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_BYTES = 512;
IMAGE_BUDGET = 1024;

SECTIONS
{
    . = 0x100;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __image_end = .;
    .bss (NOLOAD) : ALIGN(4) { __bss_start = .; *(.bss .bss.*) *(COMMON) __bss_end = .; }
    /DISCARD/ : { *(.note*) *(.comment) *(.eh_frame*) *(.init_array*) *(.ctors*) }
}

ASSERT(__image_end - 0x100 <= IMAGE_BUDGET, "DEMO.COM is over its budget of 1,024 bytes")
ASSERT(__bss_end + STACK_BYTES <= 0x10000, "image, .bss and stack do not fit in the 64 KiB segment")
