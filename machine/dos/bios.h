// The one way the DOS build calls the firmware and DOS: a software interrupt, with AX and the
// registers the service reads going in, and AX (or BX, or the zero flag) coming out.
//
// A BIOS may change any register it likes, 32-bit halves included, so every general register is
// named as changed: the compiler keeps nothing in them across the call, and saves what its
// caller needs once, not around each call. ES too may come back changed, and the compiler's
// string moves count on ES = DS, so it is saved around the interrupt. AX is loaded inside the
// asm as a 16-bit move ("ri"), so a constant function number costs 3 bytes, not a 6-byte movl;
// it is the first move, so whichever register the compiler picks for it is still intact.
#pragma once

#include <stdint.h>

// int n with AX; returns AX.
template <uint8_t n>
inline uint16_t intcall(uint16_t ax) {
    uint16_t out;
    asm volatile("movw %[ax], %%ax; pushw %%es; int %[n]; popw %%es"
                 : "=a"(out)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ebx", "ecx", "edx", "esi", "edi", "ebp", "cc", "memory");
    return out;
}

// int n with AX and BX.
template <uint8_t n>
inline void intcall_bx(uint16_t ax, uint16_t bx) {
    uint16_t a;
    asm volatile("movw %[ax], %%ax; pushw %%es; int %[n]; popw %%es"
                 : "=a"(a), "+b"(bx)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ecx", "edx", "esi", "edi", "ebp", "cc", "memory");
}

// int n with AX and DX.
template <uint8_t n>
inline void intcall_dx(uint16_t ax, uint16_t dx) {
    uint16_t a;
    asm volatile("movw %[ax], %%ax; pushw %%es; int %[n]; popw %%es"
                 : "=a"(a), "+d"(dx)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ebx", "ecx", "esi", "edi", "ebp", "cc", "memory");
}

// int n with AX, CX and DX.
template <uint8_t n>
inline void intcall_cx_dx(uint16_t ax, uint16_t cx, uint16_t dx) {
    uint16_t a;
    asm volatile("movw %[ax], %%ax; pushw %%es; int %[n]; popw %%es"
                 : "=a"(a), "+c"(cx), "+d"(dx)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ebx", "esi", "edi", "ebp", "cc", "memory");
}

// int n with AX; returns the zero flag the handler left.
template <uint8_t n>
inline bool intcall_zf(uint16_t ax) {
    uint16_t a;
    bool zero;
    asm volatile("movw %[ax], %%ax; pushw %%es; int %[n]; popw %%es"
                 : "=a"(a), "=@ccz"(zero)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ebx", "ecx", "edx", "esi", "edi", "ebp", "memory");
    return zero;
}

// int n with AX; returns BX.
template <uint8_t n>
inline uint16_t intcall_out_bx(uint16_t ax) {
    uint16_t a, bx;
    asm volatile("movw %[ax], %%ax; pushw %%es; int %[n]; popw %%es"
                 : "=a"(a), "=b"(bx)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ecx", "edx", "esi", "edi", "ebp", "cc", "memory");
    return bx;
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
