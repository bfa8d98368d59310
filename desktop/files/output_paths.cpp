#include "desktop/files/output_paths.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>

#include "desktop/files/output_file.h"
#include "desktop/files/quoted.h"

namespace {

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// 0 when a file can be created in folder (tried, and removed at once), else why not.
int folder_refuses(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    std::string probe = temporary_name_for(folder + "/.probe");
    const int fd = mkstemp(probe.data());
    if (fd < 0) return errno;
    close(fd);
    unlink(probe.c_str());
    return 0;
}

std::string id_of(const struct stat& info) {
    return "i" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

// What a path names, so that two spellings of one file (links, "./", "..", /proc/self/cwd, a
// descriptor by name) compare equal: the file's device and inode when it exists, on any file
// system, else its folder's real path and its name.
std::string identity(const std::string& path) {
    struct stat info;
    const int descriptor = descriptor_named(path);
    if (descriptor >= 0 ? fstat(descriptor, &info) == 0 : stat(path.c_str(), &info) == 0) {
        return id_of(info);
    }
    char real[PATH_MAX];
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!realpath(folder_of(path).c_str(), real)) return "p" + path;
    return "p" + std::string(real) + "/" + name;
}

// The identity of standard output or error when it is a regular file, which a renamed output
// would take from under the shell's descriptor; else empty.
std::string standard_file(int descriptor) {
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return "";
    return id_of(info);
}

// A regular file, or one yet to be made: what two outputs must not share.
bool regular_file(const std::string& path) {
    struct stat info;
    const int descriptor = descriptor_named(path);
    if (descriptor >= 0) return fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    return !written_in_place(path);
}

std::string named(const planned_output& output) {
    return output.what + " " + quoted_name(output.path);
}

// Why a name cannot be a file's at all: a NUL byte (which would cut it short), a part longer
// than a file system takes, or too long a whole.
int bad_name(const std::string& path) {
    if (path.find('\0') != std::string::npos) return EINVAL;
    if (path.size() >= PATH_MAX) return ENAMETOOLONG;
    for (size_t start = 0; start < path.size();) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end - start > NAME_MAX) return ENAMETOOLONG;
        start = end + 1;
    }
    return 0;
}

// Why a file that exists may not be replaced, as cp without -f would not: it is write-protected
// (for root too), or another user's in a sticky folder (/tmp), where the rename would fail.
int protected_file(const std::string& target, const struct stat& info) {
    if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return EACCES;
    struct stat folder;
    const uid_t me = geteuid();
    if (me != 0 && stat(folder_of(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
        info.st_uid != me && folder.st_uid != me) {
        return EPERM;
    }
    return 0;
}

// Why this output cannot be written, or empty; folders already found fine are not tried again.
std::string refusal(const planned_output& output, std::set<std::string>& good_folders) {
    if (output.path.empty()) return output.what + " needs a value";
    if (const int error = bad_name(output.path)) {
        return named(output) + ": " +
               (error == EINVAL ? "a file name cannot hold a NUL byte" : strerror(error));
    }
    if (const int descriptor = descriptor_named(output.path); descriptor >= 0) {
        struct stat info;
        return fstat(descriptor, &info) == 0 ? "" : named(output) + ": " + strerror(errno);
    }
    if (written_in_place(output.path)) return "";
    struct stat info;
    if (stat(output.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return named(output) + " is a folder";
    }
    // Neither a disk to write over nor a node to rename a file over.
    if (stat(output.path.c_str(), &info) == 0 && S_ISBLK(info.st_mode)) {
        return named(output) + " is a block device";
    }
    if (lstat(output.path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        stat(output.path.c_str(), &info) != 0 && errno == ENOENT) {
        return named(output) + " is a link to nothing";
    }
    // Through a link, the file replaced is the one it names, in that file's folder.
    char real[PATH_MAX];
    const std::string target = realpath(output.path.c_str(), real) ? real : output.path;
    if (stat(target.c_str(), &info) == 0) {
        if (const int error = protected_file(target, info)) {
            return named(output) + ": " + strerror(error);
        }
    }
    const std::string folder = folder_of(target);
    if (good_folders.contains(folder)) return "";
    if (const int error = folder_refuses(folder)) return named(output) + ": " + strerror(error);
    good_folders.insert(folder);
    return "";
}

// Why this output, which can be written, clashes with the script, standard output or error, or
// an output before it; or empty.
std::string clash(const planned_output& output, const std::string& id, const std::string& input,
                  std::map<std::string, const planned_output*>& seen) {
    if (id == input) return named(output) + " is the script";
    // Named as a descriptor, it is written through that descriptor: meant to be shared.
    if (descriptor_named(output.path) < 0) {
        if (id == standard_file(STDOUT_FILENO)) return named(output) + " is standard output";
        if (id == standard_file(STDERR_FILENO)) return named(output) + " is standard error";
    }
    const auto [first, fresh] = seen.emplace(id, &output);
    const bool both_shots =
        first->second->what.ends_with(" shot") && output.what.ends_with(" shot");
    if (!fresh && !both_shots) return named(output) + " is the file of " + named(*first->second);
    return "";
}

}  // namespace

std::string check_outputs(const std::vector<planned_output>& outputs, const std::string& input) {
    std::set<std::string> good_folders;
    std::map<std::string, const planned_output*> seen;
    const std::string input_id = input.empty() ? "" : identity(input);
    for (const planned_output& output : outputs) {
        if (std::string why = refusal(output, good_folders); !why.empty()) return why;
        // A terminal or a pipe may well be input and output at once.
        if (!regular_file(output.path)) continue;
        const std::string id = identity(output.path);
        if (std::string why = clash(output, id, input_id, seen); !why.empty()) return why;
    }
    return "";
}

std::string check_folder(const std::string& what, const std::string& folder) {
    if (folder.empty()) return what + " needs a value";
    if (const int error = folder_refuses(folder)) {
        return what + " " + quoted_name(folder) + ": " + strerror(error);
    }
    return "";
}
