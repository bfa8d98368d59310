/*
 * Wraps descriptor 1 in a stdio stream whose writes record their first error in a variable the
 * whole process shares. The stream buffers, so check_console sees a failure only after a flush has
 * passed the bytes on.
 */
#include "desktop/files/console.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "machine/virtual/front_end.h"

namespace {

int console_error = 0;

ssize_t write_out(void* /*cookie*/, const char* bytes, size_t size) {
    // A write a stop signal interrupts fails too: the run is stopping anyway.
    size_t done = 0;
    // A short write goes on from where it stopped; after a failure nothing more is tried.
    while (done < size && !console_error) {
        const ssize_t n = write(STDOUT_FILENO, bytes + done, size - done);
        if (n <= 0) {
            console_error = n < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return console_error ? -1 : static_cast<ssize_t>(done);
}

}  // namespace

FILE* console_stream() {
    static FILE* const stream = [] {
        cookie_io_functions_t io = {};
        io.write = write_out;
        FILE* f = fopencookie(nullptr, "w", io);
        return f ? f : stdout;
    }();
    return stream;
}

void check_console() {
    if (console_error) {
        throw host_failure{std::string("standard output: ") + strerror(console_error)};
    }
}
