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

// What a path names, so that two spellings of one file (links, "./", "..") compare equal: the
// file's device and inode when it exists, else its folder's real path and its name.
std::string identity(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        return "i" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    }
    char real[PATH_MAX];
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!realpath(folder_of(path).c_str(), real)) return "p" + path;
    return "p" + std::string(real) + "/" + name;
}

// As output_file decides: an existing FIFO or device, or anything under /dev or /proc.
bool in_place(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    return path.starts_with("/dev/") || path.starts_with("/proc/") ||
           (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode));
}

std::string named(const planned_output& output) {
    return output.what + " " + quoted_name(output.path);
}

// Why this output cannot be written, or empty; folders already found fine are not tried again.
std::string refusal(const planned_output& output, std::set<std::string>& good_folders) {
    if (output.path.empty()) return output.what + " needs a value";
    if (in_place(output.path)) return "";
    struct stat info;
    if (stat(output.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return named(output) + " is a folder";
    }
    // Through a link, the file replaced is the one it names, in that file's folder.
    char real[PATH_MAX];
    const std::string target = realpath(output.path.c_str(), real) ? real : output.path;
    const std::string folder = folder_of(target);
    if (good_folders.contains(folder)) return "";
    if (const int error = folder_refuses(folder)) return named(output) + ": " + strerror(error);
    good_folders.insert(folder);
    return "";
}

}  // namespace

std::string check_outputs(const std::vector<planned_output>& outputs, const std::string& input) {
    std::set<std::string> good_folders;
    std::map<std::string, const planned_output*> seen;
    const std::string input_id = input.empty() ? "" : identity(input);
    for (const planned_output& output : outputs) {
        if (std::string why = refusal(output, good_folders); !why.empty()) return why;
        if (in_place(output.path)) continue;  // a terminal may well be input and output
        const std::string id = identity(output.path);
        if (id == input_id) return named(output) + " is the script";
        const auto [first, fresh] = seen.emplace(id, &output);
        const bool both_shots =
            first->second->what.ends_with(" shot") && output.what.ends_with(" shot");
        if (!fresh && !both_shots) {
            return named(output) + " is the file of " + named(*first->second);
        }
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
