// Every file the program writes (shots, captures, recordings, the trace) goes through here: it
// is written under a temporary name in the same folder and renamed over its own name only when
// whole, so a failed or interrupted write never leaves a partial file nor spoils one that was
// there. A FIFO or a device (/dev/stdout, /dev/full) has no folder to stage in: it is written in
// place.
#pragma once

#include <stdio.h>

#include <string>

class output_file {
  public:
    // Opens the temporary file beside path (or path itself, for a FIFO or a device); ok() says
    // whether it could, error() why. A link is followed: the file it names is replaced. A FIFO
    // is opened once a reader has opened it; until then while_waiting is called every 10 ms
    // (it may throw to give up). A file to be followed as it grows (tail -f) is written in
    // place, under its own name, when in_place is set.
    explicit output_file(std::string path, void (*while_waiting)() = nullptr,
                         bool in_place = false);
    // Not committed: the temporary file is removed.
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    bool ok() const { return error_ == 0; }
    int error() const { return error_; }  // the first failure's errno
    const std::string& path() const { return path_; }

    // The file, for writing with stdio (fully buffered unless line_buffered); null unless ok().
    FILE* stream() const { return stream_; }
    void line_buffered();
    // Notes a failure the writer met (its errno, or EIO for a library's own) and discards.
    void fail(int error);

    // Flushes, closes and renames into place; false (with error()) when any of it failed, and
    // then nothing is left but what was there before.
    bool commit();
    // Closes and removes the temporary file.
    void discard();

  private:
    std::string path_;    // as given, for messages
    std::string target_;  // the file replaced: path_ with its links followed
    std::string temp_;    // where it is written, or empty when written in place
    FILE* stream_ = nullptr;
    int slot_ = -1;  // where discard_unfinished_files() finds temp_
    int error_ = 0;
};

// A temporary name beside path: path's folder, its name cut as needed to stay a legal name,
// then ".XXXXXX" (for mkstemp).
std::string temporary_name_for(const std::string& path);

// Removes every temporary file not yet renamed into place. Safe in a signal handler: the
// program's last act before a fatal signal ends it.
void discard_unfinished_files();
