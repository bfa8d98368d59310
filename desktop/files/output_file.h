// Every file the program writes (shots, captures, recordings, the trace) goes through here: it
// is written under a temporary name in the same folder and renamed over its own name only when
// whole, so a failed or interrupted write never leaves a partial file nor spoils one that was
// there. A FIFO or a character device (a terminal, /dev/full) has no folder to stage in: it is
// written in place, and so is one of the process's own descriptors named as a file
// (/dev/stdout), through that descriptor.
#pragma once

#include <stdio.h>

#include <string>

// How the file is written: staged under a temporary name and renamed over what is there;
// in place under its own name, to be followed as it grows (tail -f); or staged under a name that
// must not exist yet, which is taken at once (created empty, exclusively), so that no other
// writer, in this process or another, can take it meanwhile.
enum class write_mode { staged, in_place, new_name };

class output_file {
  public:
    // Opens the temporary file beside path (or path itself, for a FIFO or a device); ok() says
    // whether it could, error() why (EEXIST: a new_name that exists). A link is followed: the
    // file it names is replaced. A FIFO is opened once a reader has opened it; a stop signal
    // ends that wait (check_stop_signals).
    explicit output_file(std::string path, write_mode mode = write_mode::staged);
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
    int slot_ = -1;           // where discard_unfinished_files() finds temp_
    bool reserved_ = false;   // target_ is the empty file new_name made, removed when discarded
    int reserved_slot_ = -1;  // where discard_unfinished_files() finds it
    int error_ = 0;
};

// The descriptor a name stands for: /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N; else -1. Such a file is written through its descriptor, as the shell opened
// it: nothing is truncated or renamed.
int descriptor_named(const std::string& path);

// Whether path is written in place: a FIFO, a character device or a socket (links followed), or
// a descriptor by name.
bool written_in_place(const std::string& path);

// A temporary name beside path: path's folder, its name cut as needed to stay a legal name,
// then ".XXXXXX" (for mkstemp).
std::string temporary_name_for(const std::string& path);

// Removes every temporary file not yet renamed into place. Safe in a signal handler: the
// program's last act before a fatal signal ends it.
void discard_unfinished_files();
