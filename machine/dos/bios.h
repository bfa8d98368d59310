// The one way the DOS build calls the firmware and DOS: a software interrupt with the four
// general registers in and out.
#pragma once

#include <stdint.h>

struct regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// int n with ax..dx from r; afterwards r holds what the handler left in them, and the result is
// the zero flag it returned. A real BIOS may change any register it likes, 32-bit halves
// included, so esi and edi are named as changed, and ebp and es, which the compiler may be
// using, are saved around the call.
template <uint8_t n>
inline bool intcall(regs& r) {
    bool zero;
    asm volatile("pushl %%ebp; pushw %%es; int %[n]; popw %%es; popl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccz"(zero)
                 : [n] "i"(n)
                 : "si", "di", "memory");
    return zero;
}

inline uint16_t ah(uint8_t function, uint8_t al = 0) {
    return static_cast<uint16_t>(function << 8 | al);
}

// Port I/O.
inline uint8_t inb_port(uint16_t port) {
    uint8_t v;
    asm volatile("inb %1, %0" : "=a"(v) : "Nd"(port));
    return v;
}
