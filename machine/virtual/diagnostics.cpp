/*
 * Writes a diagnostic to stderr in three steps: the program name, the formatted message, a
 * newline.
 */
#include "machine/virtual/diagnostics.h"

#include <stdarg.h>
#include <stdio.h>

const char* program_name = "demo";

void warn(const char* format, ...) {
    fprintf(stderr, "%s: ", program_name);
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    fputc('\n', stderr);
}
