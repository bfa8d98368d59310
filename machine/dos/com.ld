/* A DOS .COM image: one 64 KiB segment, the program loaded at 100h after the PSP, .bss and the
   stack above it. DOS sets SP near the top of the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_BYTES = 512;
/* The programs' budget; a test tool may set its own with --defsym. */
IMAGE_BUDGET = DEFINED(IMAGE_BUDGET) ? IMAGE_BUDGET : 480;

SECTIONS
{
    . = 0x100;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    /* The static data in the program's declared order, where the sections allow it. */
    .rodata : { *(.rodata.sprite_image) }
    .data : { *(.data.sprite_y) *(.data.sprite_x) *(.data .data.*) *(.rodata .rodata.*) }
    __image_end = .;
    .bss (NOLOAD) : ALIGN(4) {
        __bss_start = .;
        *(.bss.bg_color) *(.bss.back_buffer) *(.bss .bss.*) *(COMMON)
        . = ALIGN(4);
        __bss_end = .;
    }
    __bss_dwords = (__bss_end - __bss_start) / 4;
    /DISCARD/ : { *(.note*) *(.comment) *(.eh_frame*) *(.init_array*) *(.ctors*) }
}

ASSERT(__image_end - 0x100 <= IMAGE_BUDGET, "the .COM image is over its budget (480 bytes for a program)")
ASSERT(__bss_end + STACK_BYTES <= 0x10000, "image, .bss and stack do not fit in the 64 KiB segment")
