// The C library calls of the virtual PC, on the firmware: its streams (standard error goes to
// the firmware's; standard output, the program's DOS output, is dropped, since the text screen
// echoes it; the trace is never opened here), the formatting of its warnings, errno and the
// character classes. MinGW's headers reach some of them through import pointers (__imp_*),
// which point here instead of into a DLL.
#include <ctype.h>
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "uefi/firmware.h"

namespace {

FILE streams[3];  // standard input, output, error
int error_number = 0;

FILE* stream(unsigned index) { return index < 3 ? &streams[index] : nullptr; }
int* error_location() { return &error_number; }
int is_letter(int c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

void put(FILE* to, const char* text, size_t length) {
    if (to == &streams[2]) write_standard_error(text, length);
}

// A number in base (10 or 16, upper or lower case), at least width digits wide, padded with pad.
void put_number(FILE* to, uint64_t value, bool negative, unsigned base, bool upper, int width,
                char pad) {
    char digits[24];
    int n = 0;
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        digits[n++] =
            static_cast<char>(digit < 10 ? '0' + digit : (upper ? 'A' : 'a') + digit - 10);
        value /= base;
    } while (value);
    if (negative) digits[n++] = '-';
    for (; width > n; --width) put(to, &pad, 1);
    while (n > 0) put(to, &digits[--n], 1);
}

}  // namespace

extern "C" {

FILE* (*__imp___acrt_iob_func)(unsigned) = stream;
int* (*__imp__errno)() = error_location;
int (*__imp_isalpha)(int) = is_letter;

char* strerror(int) { return const_cast<char*>("failed"); }

// The conversions the virtual PC uses: %s %c %d %i %u %x %X and %%, with a width, 0 to pad, and
// l or ll.
int __mingw_vfprintf(FILE* to, const char* format, va_list args) {
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            put(to, f, 1);
            continue;
        }
        ++f;
        const char pad = *f == '0' ? '0' : ' ';
        int width = 0;
        while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        int longs = 0;
        while (*f == 'l') ++longs, ++f;
        const auto take_signed = [&]() -> int64_t {
            return longs ? va_arg(args, long long) : va_arg(args, int);
        };
        const auto take_unsigned = [&]() -> uint64_t {
            return longs ? va_arg(args, unsigned long long) : va_arg(args, unsigned);
        };
        switch (*f) {
            case 's': {
                const char* s = va_arg(args, const char*);
                put(to, s, strlen(s));
                break;
            }
            case 'c': {
                const char c = static_cast<char>(va_arg(args, int));
                put(to, &c, 1);
                break;
            }
            case 'd':
            case 'i': {
                const int64_t v = take_signed();
                put_number(to, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v),
                           v < 0, 10, false, width, pad);
                break;
            }
            case 'u':
                put_number(to, take_unsigned(), false, 10, false, width, pad);
                break;
            case 'x':
            case 'X':
                put_number(to, take_unsigned(), false, 16, *f == 'X', width, pad);
                break;
            case '%':
                put(to, f, 1);
                break;
            default:
                return -1;
        }
        if (!*f) break;
    }
    return 0;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* to) {
    put(to, static_cast<const char*>(data), size * count);
    return count;
}

int fputc(int c, FILE* to) {
    const char ch = static_cast<char>(c);
    put(to, &ch, 1);
    return c;
}

int fflush(FILE*) { return 0; }
int ferror(FILE*) { return 0; }

}  // extern "C"
