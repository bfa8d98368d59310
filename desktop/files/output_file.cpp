#include "desktop/files/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace {

// The temporary files not yet renamed, where a signal handler can reach them: fixed storage,
// no allocation. A run has a few at once (trace, recording, a shot, a capture).
constexpr int slot_count = 16;
char slot_names[slot_count][PATH_MAX];
std::atomic<bool> slot_used[slot_count];

int take_slot(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < slot_count; ++i) {
        if (slot_used[i]) continue;
        // The name goes in first, then the slot counts: a handler never sees half a name.
        memcpy(slot_names[i], name.c_str(), name.size() + 1);
        slot_used[i] = true;
        return i;
    }
    return -1;
}

void free_slot(int& slot) {
    if (slot >= 0) slot_used[slot] = false;
    slot = -1;
}

// A FIFO or a device, or a file under /dev or /proc (/dev/stdout names the shell's file): there
// is no folder of its own to stage it in.
bool written_in_place(const std::string& path, const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) != 0) return false;
    return path.starts_with("/dev/") || path.starts_with("/proc/") || !S_ISREG(info.st_mode);
}

}  // namespace

std::string temporary_name_for(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr size_t suffix = 7;  // ".XXXXXX"
    if (name.size() + suffix > NAME_MAX) name.resize(NAME_MAX - suffix);
    return folder + name + ".XXXXXX";
}

namespace {

// Opens a FIFO for writing once it has a reader: without blocking, so the wait can be given up.
int open_fifo(const std::string& path, void (*while_waiting)()) {
    for (;;) {
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO) return -1;
        if (while_waiting) while_waiting();
        usleep(10000);
    }
}

}  // namespace

output_file::output_file(std::string path, void (*while_waiting)(), bool in_place)
    : path_(std::move(path)), target_(path_) {
    char resolved[PATH_MAX];
    struct stat info;
    if (lstat(path_.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        realpath(path_.c_str(), resolved)) {
        target_ = resolved;
    }
    int fd;
    struct stat target_info;
    if (stat(target_.c_str(), &target_info) == 0 && S_ISFIFO(target_info.st_mode)) {
        fd = open_fifo(target_, while_waiting);
    } else if (in_place || written_in_place(path_, target_)) {
        fd = open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        temp_ = temporary_name_for(target_);
        // Blocked so that no fatal signal comes between the file's creation and its slot.
        sigset_t all, before;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before);
        fd = mkostemp(temp_.data(), O_CLOEXEC);
        if (fd >= 0) slot_ = take_slot(temp_);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (fd >= 0) {
            // mkstemp makes it private; the file gets the mode any new file gets.
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
    }
    if (fd < 0) {
        error_ = errno;
        temp_.clear();
        return;
    }
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        error_ = errno;
        close(fd);
        discard();
    }
}

output_file::~output_file() { discard(); }

void output_file::line_buffered() {
    if (stream_) setvbuf(stream_, nullptr, _IOLBF, 0);
}

void output_file::fail(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
    discard();
}

bool output_file::commit() {
    if (!stream_) return false;
    FILE* f = stream_;
    stream_ = nullptr;
    // A failed write sets the stream's error flag; errno still holds its reason unless the
    // flush or close below fail on their own.
    int error = ferror(f) ? (errno ? errno : EIO) : 0;
    if (fflush(f) != 0 && !error) error = errno;
    if (fclose(f) != 0 && !error) error = errno;
    if (!error && !temp_.empty() && rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
    if (error) {
        fail(error);
        return false;
    }
    free_slot(slot_);
    temp_.clear();
    return true;
}

void output_file::discard() {
    if (stream_) fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    free_slot(slot_);
}

void discard_unfinished_files() {
    for (int i = 0; i < slot_count; ++i) {
        if (slot_used[i]) unlink(slot_names[i]);
    }
}
