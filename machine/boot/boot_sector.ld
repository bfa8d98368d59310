/* The boot sector: 512 bytes loaded at 0000:7C00. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
    . = 0x7C00;
    .boot : { KEEP(*(.boot)) }
    /DISCARD/ : { *(*) }
}
ASSERT(SIZEOF(.boot) == 512, "the boot sector must be 512 bytes, its signature in the last two")
