// bios_return: what the compiled code counts on, re-established after each BIOS or DOS call that
// returns (machine/dos/bios.h): a clear direction flag, the high half of ESP zero, ES = DS.
// Called with a 16-bit call, whose return address SP alone reaches, and it changes no flag but
// the direction flag, so the caller still sees the flags the service returned.
asm(R"(
    .section .text.bios_return, "ax"
    .globl bios_return
bios_return:
    cld
    movzwl %sp, %esp
    pushw %ds
    popw %es
    retw
)");
