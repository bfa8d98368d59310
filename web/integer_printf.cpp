// The machine's messages and trace lines format only integers and text: in the page they go
// through the C library's integer-only formatter (the link wraps vfprintf to it), which leaves
// out the floating-point one and about 10 KB of the page's weight.
#include <stdarg.h>
#include <stdio.h>

extern "C" int vfiprintf(FILE* stream, const char* format, va_list args);

extern "C" int __wrap_vfprintf(FILE* stream, const char* format, va_list args) {
    return vfiprintf(stream, format, args);
}
