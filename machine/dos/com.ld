/* A DOS .COM image: one 64 KiB segment, the program loaded at 100h after the PSP, .bss and the
   stack above it. DOS sets SP near the top of the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_BYTES = 512;
/* The programs' budget, DOS_IMAGE_BUDGET, which the top CMakeLists.txt sets and
   machine/dos/CMakeLists.txt puts here (this file is configured into the DOS build's folder);
   a test tool may set its own with --defsym. */
IMAGE_BUDGET = DEFINED(IMAGE_BUDGET) ? IMAGE_BUDGET : @DOS_IMAGE_BUDGET@;

SECTIONS
{
    . = 0x100;
    /* The start-up runs on from one part to the next: its optional stores (a program that does
       not use them has none) come between its checks and its call of the program. */
    .text : {
        KEEP(*(.text.start))
        *(.text.start.newline_text)
        KEEP(*(.text.start.run))
        *(.text .text.*)
        /* Constants that are not the program's static data, ahead of it ("sp" names that
           data, below). */
        *(.rodata .rodata.[!s]* .rodata.s[!p]* .data .data.[!s]* .data.s[!p]*)
        /* The static data follows, in its declared order with nothing between: sprite_image,
           sprite_y, sprite_x, then in .bss bg_color, back_buffer, newline_text. The sections
           keep no alignment of their own there, so back_buffer is 4-aligned by where the area
           starts: bg_color 3 bytes past a multiple of 4, after the 60 bytes (56 + 2 + 2) loaded
           before it. (Here . counts from 100h, itself a multiple of 4.) */
        . = . + ((3 - (. + 60)) & 3);
    }
    .data . : SUBALIGN(1) {
        __static_data = .;
        *(.rodata.sprite_image) *(.data.sprite_y) *(.data.sprite_x)
        __loaded_static_data_end = .;
        *(.rodata .rodata.* .data .data.*)
    }
    __image_end = .;
    .bss __image_end (NOLOAD) : SUBALIGN(1) {
        __bss_start = .;
        *(.bss.bg_color)
        __back_buffer_start = .;
        *(.bss.back_buffer)
        __back_buffer_end = .;
        *(.bss.newline_text)
        __static_data_end = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    __bss_dwords = (__bss_end - __bss_start + 3) / 4;
    /* Empty here, they would otherwise take a place (and an alignment) between the sections. */
    /DISCARD/ : {
        *(.note*) *(.comment) *(.eh_frame*) *(.init_array*) *(.ctors*)
        *(.rel.*) *(.got .got.*) *(.igot.*) *(.iplt)
    }
}

ASSERT(__image_end == __loaded_static_data_end, "data between sprite_x and bg_color: give its section a place ahead of the static data in com.ld")
ASSERT(__back_buffer_start == __back_buffer_end || __back_buffer_start % 4 == 0, "back_buffer is not 4-aligned")
ASSERT(__image_end - 0x100 <= IMAGE_BUDGET, "the .COM image is over its budget of @DOS_IMAGE_BUDGET@ bytes for a program, DOS_IMAGE_BUDGET in CMakeLists.txt")
ASSERT(__bss_start + __bss_dwords * 4 + STACK_BYTES <= 0x10000, "image, .bss and stack do not fit in the 64 KiB segment")
