// The trace file: opened only once the run can start, so a run refused before it leaves an
// existing file as it was; written under a temporary name and renamed when the run ends
// (output_file), or in place when it is a FIFO or a device such as /dev/stdout, or when it is
// line-buffered to be followed as it grows. Its write errors are reported when they happen.
#pragma once

#include <stdio.h>

#include <memory>
#include <string>

class output_file;

class trace_file {
  public:
    // No path: no trace. Otherwise opens it; throws host_failure when it cannot, or power_off
    // when a stop signal comes while a FIFO waits for its reader. A line-buffered trace goes
    // out a line at a time under its own name, for whoever follows it (tail -f).
    trace_file(const char* path, bool line_buffered);
    // A trace not finished is still put in place if all of it was written (the run ended on a
    // failure of something else).
    ~trace_file();
    trace_file(const trace_file&) = delete;
    trace_file& operator=(const trace_file&) = delete;

    FILE* file() const;
    // The trace's name as messages show it.
    const std::string& path() const { return name_; }
    // Flushes, closes and renames; throws host_failure when what was written did not all
    // reach the file.
    void finish();

  private:
    std::unique_ptr<output_file> file_;
    std::string name_;
};
