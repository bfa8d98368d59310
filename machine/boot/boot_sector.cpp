// The boot sector of build/dos/demo.img: it stands in for DOS, so that the unmodified DEMO.COM
// runs on a PC without one. It loads the program that follows it on the disk (the rest of
// track 0) at 1000:0100, builds the PSP fields a .COM reads, points int 20h and int 21h at a
// small DOS, and starts the program as DOS would: DS = ES = SS = CS = 1000h, SP = FFFEh over a
// zero word.
//
// The small DOS: AH=09h writes the text before its "$" to the screen through the BIOS teletype
// (a TAB as spaces to the next multiple of 8 columns, as DOS's console does); AH=4Ch and int 20h
// end the program: "The program ended with return code N." on a line of its own, then a key
// restarts the PC. Any other function returns at once.
//
// The disk is also an empty FAT12 floppy: the BIOS parameter block below describes it (some
// BIOSes look for one before they boot a USB stick as a floppy, and may rewrite it), track 0 is
// its reserved area, and make_disk.sh writes its empty file tables.
//
// On a USB stick (build/demo-usb.img) the sector is the disk's master boot record: the partition
// table at 1BEh and the disk's number at 1B8h are the disk's own, so the code, its texts and the
// word below end before 1B8h (the assembler refuses more).
//
// The word at offset 1B6h is the top of memory for PSP word 2, in paragraphs; 0 means what the
// BIOS reports (int 12h). The QEMU test patches it to run the program with too little memory.
asm(R"(
    .section .boot, "ax"
    .code16
    .globl _start
_start:
    jmp start                # 2 bytes: the parameter block starts at 3
    nop
    .org 3

    # The BIOS parameter block of a 1.44 MB floppy whose 18 reserved sectors hold this sector
    # and the program: 512-byte sectors, 2 FATs of 9 sectors, 224 root entries, 2,880 sectors
    # of 18 a track on 2 heads.
    .ascii "DEMO13H "
    .word 512
    .byte 1
    .word 18
    .byte 2
    .word 224
    .word 2880
    .byte 0xF0
    .word 9
    .word 18
    .word 2
    .long 0
    .long 0
    .byte 0, 0, 0x29
    .long 0x13D13D13
    .ascii "MODE 13H   FAT12   "
    .org 0x3E

start:
    cli
    xorw %ax, %ax
    movw %ax, %ds
    movw %ax, %ss
    movw $0x7C00, %sp
    sti
    ljmp $0, $1f             # some BIOSes start a boot sector at 07C0:0000
1:  cld
    movb %dl, boot_drive

    # int 13h AH=02h: read 17 sectors (the rest of track 0: cylinder 0, head 0, from sector 2)
    # of the boot drive into ES:BX = 1000:0100, resetting the drive and trying again up to 3
    # more times, as a floppy drive whose motor is still starting may need.
    movw $0x1000, %ax
    movw %ax, %es
    movw $4, %di
2:  movw $0x0100, %bx
    movw $0x0211, %ax
    movw $0x0002, %cx
    movb $0, %dh
    movb boot_drive, %dl
    int $0x13
    jnc 3f
    xorb %ah, %ah            # int 13h AH=00h: reset the drive
    int $0x13
    decw %di
    jnz 2b
    movw $read_error_text, %si
    jmp stop

    # The PSP: int 20h at 0, the top of memory at 2, an empty command tail at 80h.
3:  movw $0x20CD, %es:0
    movw top_segment, %ax
    testw %ax, %ax
    jnz 4f
    int $0x12                # AX = KiB of base memory
    shlw $6, %ax             # in paragraphs
4:  movw %ax, %es:2
    movw $0x0D00, %es:0x80

    # int 20h and int 21h, in the vector table at 0000:0080.
    movl $exit_0, 0x80       # segment 0: CS here
    movl $dos, 0x84

    movw $0x1000, %ax
    movw %ax, %ds
    movw %ax, %es
    cli
    movw %ax, %ss
    xorw %sp, %sp
    sti
    pushw $0
    ljmp $0x1000, $0x0100

dos:
    cmpb $0x09, %ah
    je write_string
    cmpb $0x4C, %ah
    je terminate
    iret

write_string:                # DS:DX up to the "$", to the screen
    pusha
    movw %dx, %si
    cld
5:  lodsb
    cmpb $'$', %al
    je 7f
    cmpb $'\t', %al
    jne 6f
    call put_tab
    jmp 5b
6:  call put_char
    jmp 5b
7:  popa
    iret

exit_0:
    xorb %al, %al
terminate:                   # the return code AL on the screen, then a key restarts the PC
    sti                      # the key comes through the keyboard interrupt
    pushw %cs
    popw %ds
    movb %al, %bl
    call cursor_column
    jz 8f
    movw $newline_text, %si
    call put_text
8:  movw $ended_text, %si
    call put_text
    movb %bl, %al            # N in decimal, without leading zeros: the digits pushed
    xorw %cx, %cx            # from the last, CX of them
    movb $10, %dh
9:  xorb %ah, %ah
    divb %dh                 # AL = the rest, AH = the last digit
    pushw %ax
    incw %cx
    testb %al, %al
    jnz 9b
10: popw %ax
    movb %ah, %al
    call put_digit
    loop 10b
    movw $end_text, %si
stop:                        # the text at CS:SI, then a key restarts the PC
    pushw %cs
    popw %ds
    call put_text
    xorb %ah, %ah            # int 16h AH=00h: wait for a key
    int $0x16
    movw $0x1234, 0x472      # a warm start: the BIOS skips its memory test
    ljmp $0xFFFF, $0x0000

put_digit:
    addb $'0', %al
    jmp put_char

put_text:                    # DS:SI up to its 0
    lodsb
    testb %al, %al
    jz 12f
    call put_char
    jmp put_text
12: ret

put_tab:                     # spaces up to the next multiple of 8 columns
    movb $' ', %al
    call put_char
    call cursor_column
    testb $7, %dl
    jnz put_tab
    ret

cursor_column:               # DL = the cursor's column on the active page; ZF if it is 0
    pusha
    movb $0x0F, %ah          # int 10h AH=0Fh: BH = the active page
    int $0x10
    movb $0x03, %ah          # int 10h AH=03h: DH, DL = the cursor's row and column on page BH
    int $0x10
    movb %dl, %cs:column     # DS may be the program's
    popa
    movb %cs:column, %dl
    testb %dl, %dl
    ret

put_char:                    # AL through the BIOS teletype, on the active page, colour 7
    pusha
    pushw %ax
    movb $0x0F, %ah          # int 10h AH=0Fh: BH = the active page
    int $0x10
    popw %ax
    movb $0x0E, %ah          # int 10h AH=0Eh: teletype AL on page BH, colour BL
    movb $0x07, %bl
    int $0x10
    popa
    ret

ended_text: .asciz "The program ended with return code "
end_text: .ascii "."
newline_text: .asciz "\r\n"
read_error_text: .asciz "Disk error. A key restarts.\r\n"

    # Past the sector, in the free memory above it: what the code keeps.
    .set boot_drive, 0x7E00
    .set column, 0x7E01

    .org 0x1B6
top_segment: .word 0
    .org 0x1FE
    .word 0xAA55
)");
