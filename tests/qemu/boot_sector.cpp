// BOOT.BIN: a boot sector that stands in for DOS, so that an unmodified .COM runs on a bare PC
// (QEMU with SeaBIOS). It loads the program that follows it on the disk (the rest of track 0) at
// 1000:0100, builds the PSP fields a .COM reads, points int 20h and int 21h at a small DOS, and
// starts the program as DOS would: DS = ES = SS = CS = 1000h, SP = FFFEh over a zero word.
//
// The small DOS writes to QEMU's debug console (port E9h): AH=09h the text before its "$";
// AH=4Ch (and int 20h) "exit N" and a line feed, then the return code to isa-debug-exit (port
// F4h), so QEMU's own exit status is (N << 1) | 1.
//
// The word at offset 1FCh is the top of memory for PSP word 2, in paragraphs; 0 means what the
// BIOS reports (int 12h). A test patches it to run a program with too little memory.
asm(R"(
    .section .boot, "ax"
    .code16
    .globl _start
_start:
    cli
    xorw %ax, %ax
    movw %ax, %ds
    movw %ax, %ss
    movw $0x7C00, %sp
    sti
    cld

    # int 13h AH=02h: read 17 sectors (the rest of track 0: cylinder 0, head 0, from sector 2)
    # of the boot drive DL into ES:BX = 1000:0100.
    movw $0x1000, %ax
    movw %ax, %es
    movw $0x0100, %bx
    movw $0x0211, %ax
    movw $0x0002, %cx
    movb $0, %dh
    int $0x13
    jc failed

    # The PSP: int 20h at 0, the top of memory at 2, an empty command tail at 80h.
    movw $0x20CD, %es:0
    movw top_segment, %ax
    testw %ax, %ax
    jnz 1f
    int $0x12                # AX = KiB of base memory
    shlw $6, %ax             # in paragraphs
1:  movw %ax, %es:2
    movw $0x0D00, %es:0x80

    # int 20h and int 21h, in the vector table at 0000:0080.
    movw $exit_0, 0x80
    movw %cs, 0x82
    movw $dos, 0x84
    movw %cs, 0x86

    movw $0x1000, %ax
    movw %ax, %ds
    movw %ax, %es
    cli
    movw %ax, %ss
    xorw %sp, %sp
    sti
    pushw $0
    ljmp $0x1000, $0x0100

failed:
    movb $'?', %al
    outb %al, $0xE9
    movb $0x7F, %al
    outb %al, $0xF4
    hlt

dos:
    cmpb $0x09, %ah
    je write_string
    cmpb $0x4C, %ah
    je terminate
    iret

write_string:                # DS:DX up to the "$"
    pushw %ax
    pushw %si
    movw %dx, %si
    cld
2:  lodsb
    cmpb $'$', %al
    je 3f
    outb %al, $0xE9
    jmp 2b
3:  popw %si
    popw %ax
    iret

exit_0:
    xorb %al, %al
terminate:                   # "exit N\n", then N to isa-debug-exit
    movb %al, %bl
    movw $exit_text, %si
4:  movb %cs:(%si), %al
    incw %si
    testb %al, %al
    jz 5f
    outb %al, $0xE9
    jmp 4b
5:  movb %bl, %al            # N in decimal, without leading zeros
    xorb %ah, %ah
    movb $100, %cl
    divb %cl                 # AL = hundreds, AH = the rest
    movb %ah, %ch
    testb %al, %al
    jz 6f
    addb $'0', %al
    outb %al, $0xE9
6:  movb %ch, %al
    aam                      # AH = tens, AL = ones
    testb %ah, %ah
    jnz 7f
    cmpb $100, %bl
    jb 8f
7:  xchgb %ah, %al
    addb $'0', %al
    outb %al, $0xE9
    movb %ah, %al
8:  addb $'0', %al
    outb %al, $0xE9
    movb $'\n', %al
    outb %al, $0xE9
    movb %bl, %al
    outb %al, $0xF4
9:  hlt
    jmp 9b

exit_text: .asciz "exit "

    .org 0x1FC
top_segment: .word 0
    .word 0xAA55
)");
