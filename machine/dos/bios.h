// The one way the DOS build calls the firmware and DOS: a software interrupt, with AX and the
// registers the service reads going in, and AX (or BX, or the zero flag) coming out.
//
// A BIOS may change any register it likes, 32-bit halves included, so every general register is
// named as changed: the compiler keeps nothing in them across the call, and saves what its
// caller needs once, not around each call. AX is loaded inside the asm as a 16-bit move ("ri"),
// so a constant function number costs 3 bytes, not a 6-byte movl; it is the first move, so
// whichever register the compiler picks for it is still intact.
//
// Nor does every BIOS or resident program leave what the compiled code counts on: some return
// with the direction flag set, or with the high half of ESP changed (the code addresses the
// stack through ESP), or with another ES (the string moves count on ES = DS). So after every
// interrupt that returns, bios_return (machine/dos/bios_return.cpp) re-establishes all three,
// as the Linux kernel's real-mode code does after its BIOS calls; it leaves the flags the
// service returned, which bios_key_ready reads.
#pragma once

#include <stdint.h>

#define BIOS_CALL "movw %[ax], %%ax; int %[n]; callw bios_return"

// int n with AX; returns AX.
template <uint8_t n>
inline uint16_t intcall(uint16_t ax) {
    uint16_t out;
    asm volatile(BIOS_CALL
                 : "=a"(out)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ebx", "ecx", "edx", "esi", "edi", "ebp", "cc", "memory");
    return out;
}

// int n with AX, for a service that does not return (DOS terminate).
template <uint8_t n>
[[noreturn]] inline void intcall_no_return(uint16_t ax) {
    asm volatile("movw %[ax], %%ax; int %[n]" : : [ax] "ri"(ax), [n] "i"(n) : "eax", "memory");
    __builtin_unreachable();
}

// int n with AX and BX.
template <uint8_t n>
inline void intcall_bx(uint16_t ax, uint16_t bx) {
    uint16_t a;
    asm volatile(BIOS_CALL
                 : "=a"(a), "+b"(bx)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ecx", "edx", "esi", "edi", "ebp", "cc", "memory");
}

// int n with AX and DX.
template <uint8_t n>
inline void intcall_dx(uint16_t ax, uint16_t dx) {
    uint16_t a;
    asm volatile(BIOS_CALL
                 : "=a"(a), "+d"(dx)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ebx", "ecx", "esi", "edi", "ebp", "cc", "memory");
}

// int n with AX, CX and DX.
template <uint8_t n>
inline void intcall_cx_dx(uint16_t ax, uint16_t cx, uint16_t dx) {
    uint16_t a;
    asm volatile(BIOS_CALL
                 : "=a"(a), "+c"(cx), "+d"(dx)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ebx", "esi", "edi", "ebp", "cc", "memory");
}

// int n with AX; returns the zero flag the handler left.
template <uint8_t n>
inline bool intcall_zf(uint16_t ax) {
    uint16_t a;
    bool zero;
    asm volatile(BIOS_CALL
                 : "=a"(a), "=@ccz"(zero)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ebx", "ecx", "edx", "esi", "edi", "ebp", "memory");
    return zero;
}

// int n with AX; returns BX.
template <uint8_t n>
inline uint16_t intcall_out_bx(uint16_t ax) {
    uint16_t a, bx;
    asm volatile(BIOS_CALL
                 : "=a"(a), "=b"(bx)
                 : [ax] "ri"(ax), [n] "i"(n)
                 : "ecx", "edx", "esi", "edi", "ebp", "cc", "memory");
    return bx;
}

#undef BIOS_CALL

inline uint16_t ah(uint8_t function, uint8_t al = 0) {
    return static_cast<uint16_t>(function << 8 | al);
}

// Port I/O.
inline uint8_t inb_port(uint16_t port) {
    uint8_t v;
    asm volatile("inb %1, %0" : "=a"(v) : "Nd"(port));
    return v;
}
inline void outb_port(uint16_t port, uint8_t v) {
    asm volatile("outb %0, %1" : : "a"(v), "Nd"(port));
}
