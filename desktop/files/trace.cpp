#include "desktop/files/trace.h"

#include <errno.h>
#include <string.h>

#include "desktop/files/output_file.h"
#include "desktop/files/quoted.h"
#include "machine/virtual/front_end.h"

trace_file::trace_file(const char* path, bool line_buffered) {
    if (!path) return;
    name_ = escaped(path);
    // A stop signal while a FIFO waits for its reader stops the program there (power_off).
    // A trace followed as it grows (the window's, in real time) is written under its own name.
    file_ = std::make_unique<output_file>(
        path, line_buffered ? write_mode::in_place : write_mode::staged);
    if (!file_->ok()) throw host_failure{name_ + ": " + strerror(file_->error())};
    if (line_buffered) file_->line_buffered();
}

trace_file::~trace_file() {
    if (file_ && file_->ok()) file_->commit();
}

FILE* trace_file::file() const { return file_ ? file_->stream() : nullptr; }

void trace_file::finish() {
    if (!file_) return;
    const bool written = file_->commit();
    const int error = file_->error();
    file_.reset();
    if (!written) throw host_failure{name_ + ": " + strerror(error)};
}
