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

#include "desktop/stop_signals.h"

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

// Creates name, which must not exist, with every signal blocked, so that no fatal signal comes
// between the file's creation and its slot.
int create_in_slot(const std::string& name, int& slot) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) slot = take_slot(name);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return fd;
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

// Opens a FIFO for writing once it has a reader: without blocking, so that a stop signal can end
// the wait.
int open_fifo(const std::string& path) {
    for (;;) {
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO) return -1;
        check_stop_signals();
        usleep(10000);
    }
}

}  // namespace

int descriptor_named(const std::string& path) {
    static const char* const standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (int fd = 0; fd < 3; ++fd) {
        if (path == standard[fd]) return fd;
    }
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(folder)) continue;
        const std::string number = path.substr(strlen(folder));
        if (number.empty() || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string::npos) {
            return -1;
        }
        return std::stoi(number);
    }
    return -1;
}

bool written_in_place(const std::string& path) {
    if (descriptor_named(path) >= 0) return true;
    struct stat info;
    return stat(path.c_str(), &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode));
}

output_file::output_file(std::string path, write_mode mode)
    : path_(std::move(path)), target_(path_) {
    char resolved[PATH_MAX];
    struct stat info;
    if (lstat(path_.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        realpath(path_.c_str(), resolved)) {
        target_ = resolved;
    }
    int fd = -1;
    struct stat target_info;
    if (const int descriptor = descriptor_named(path_); descriptor >= 0) {
        fd = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    } else if (stat(target_.c_str(), &target_info) == 0 && S_ISFIFO(target_info.st_mode)) {
        fd = open_fifo(target_);
    } else if (mode == write_mode::in_place || written_in_place(target_)) {
        fd = open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        if (mode == write_mode::new_name) {
            const int taken = create_in_slot(target_, reserved_slot_);
            if (taken < 0) {
                error_ = errno;
                return;
            }
            close(taken);
            reserved_ = true;
        }
        temp_ = temporary_name_for(target_);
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
        discard();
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
    if (error) {
        fail(error);
        return false;
    }
    // Signals blocked: a fatal one between the rename and the slots' release would remove the
    // finished file, which now holds the reserved name.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    if (!temp_.empty() && rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
    if (!error) {
        free_slot(slot_);
        free_slot(reserved_slot_);
        reserved_ = false;
        temp_.clear();
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (error) fail(error);
    return !error;
}

void output_file::discard() {
    if (stream_) fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    free_slot(slot_);
    // The name taken for a file never written is given back.
    if (reserved_) unlink(target_.c_str());
    reserved_ = false;
    free_slot(reserved_slot_);
}

void discard_unfinished_files() {
    for (int i = 0; i < slot_count; ++i) {
        if (slot_used[i]) unlink(slot_names[i]);
    }
}
