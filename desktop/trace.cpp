/*
 * Opens the trace's stream and closes it, in finish() with errors checked or in the destructor
 * without.
 */
#include "desktop/trace.h"

#include <errno.h>
#include <string.h>

#include "machine/virtual/front_end.h"

trace_file::trace_file(const char* path, bool line_buffered) {
    if (!path) return;
    path_ = path;
    file_ = fopen(path, "w");
    if (!file_) throw host_failure{path_ + ": " + strerror(errno)};
    if (line_buffered) setvbuf(file_, nullptr, _IOLBF, 0);
}

trace_file::~trace_file() {
    if (file_) fclose(file_);
}

void trace_file::finish() {
    if (!file_) return;
    FILE* f = file_;
    // Cleared before anything can throw, so neither the destructor nor a second call closes the
    // stream again.
    file_ = nullptr;
    if (fflush(f) != 0 || ferror(f)) {
        const int error = errno;
        fclose(f);
        throw host_failure{path_ + ": " + strerror(error)};
    }
    if (fclose(f) != 0) throw host_failure{path_ + ": " + strerror(errno)};
}
