// newline_text on the real PC: the last of the program's static data, right after back_buffer,
// in the part of the segment the .COM file does not fill. The start-up stores its three bytes
// there from constants of its own code, after it has zeroed .bss.
//
// Only a program that uses newline_text pays for it: its storage names the store through a
// relocation that changes nothing (R_386_NONE), so the linker's garbage collection keeps the
// two together or drops both, and the start-up runs straight on to the program.
asm(R"(
    .section .text.start.newline_text, "ax"
store_newline_text:
    movw $0x0A0D, newline_text         # CR LF
    movb $0x24, newline_text + 2       # "$"

    .section .bss.newline_text, "aw", @nobits
    .globl newline_text
    .type newline_text, @object
    .size newline_text, 3
newline_text:
    .skip 3
    .reloc newline_text, R_386_NONE, store_newline_text
)");
