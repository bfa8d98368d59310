// The trace file: opened only once the run can start, so a run that fails before it leaves an
// existing file as it was; its write errors are reported when they happen.
#pragma once

#include <stdio.h>

#include <string>

class trace_file {
  public:
    // No path: no trace. Otherwise opens (truncates) path; throws host_failure when it cannot.
    // A line-buffered trace can be followed as it grows.
    trace_file(const char* path, bool line_buffered);
    ~trace_file();
    trace_file(const trace_file&) = delete;
    trace_file& operator=(const trace_file&) = delete;

    FILE* file() const { return file_; }
    const std::string& path() const { return path_; }
    // Flushes and closes; throws host_failure when what was written did not all reach the file.
    void finish();

  private:
    std::string path_;
    FILE* file_ = nullptr;
};
