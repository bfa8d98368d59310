// The fixture of the fault tests: a fresh folder a run, the demo and textkit as $D and $T in
// its shell, and what the folder holds afterwards.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/read_file.h"
#include "tests/shell_wait.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

// A fresh folder for one run, removed afterwards with what it holds (kept with KEEP_WORK=1).
class work_folder {
  public:
    work_folder() : folder_("demo-faults"), dir_(folder_.path()) {}
    ~work_folder() {
        // Before the folder itself goes.
        if (!mounted_.empty()) system(("umount " + mounted_).c_str());
    }
    work_folder(const work_folder&) = delete;
    work_folder& operator=(const work_folder&) = delete;

    const fs::path& dir() const { return dir_; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Runs a shell command in the folder, where $D is the demo and $T textkit, with the
    // bounded wait_for COND (tests/shell_wait.h). Returns the exit status.
    int shell(const std::string& command) const {
        const std::string script = "cd " + dir_.string() +
                                   " || exit 99; D=" DEMO_BINARY "; T=" TEXTKIT_BINARY "; " +
                                   shell_wait_for + "; " + command;
        const int raw = system(script.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // A small tmpfs at name, for a full disk; false where it cannot be mounted.
    bool mount_small(const std::string& name) {
        fs::create_directory(dir_ / name);
        const std::string at = (dir_ / name).string();
        if (geteuid() != 0 || shell("mount -t tmpfs -o size=64k tmpfs " + at + " 2>/dev/null")) {
            return false;
        }
        mounted_ = at;
        return true;
    }
    // Every name in the folder and below, with its contents for a small file.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> all;
        for (const auto& f : fs::recursive_directory_iterator(dir_)) {
            const std::string name = fs::relative(f.path(), dir_).string();
            all[name] = f.is_regular_file() && f.file_size() < 4096 ? slurp(f.path()) : "";
        }
        return all;
    }
    // The names that are not among the expected ones: temporary files left behind.
    std::vector<std::string> unexpected(const std::set<std::string>& expected) const {
        std::vector<std::string> left;
        for (const auto& [name, text] : contents()) {
            if (!expected.contains(name)) left.push_back(name);
        }
        return left;
    }

  private:
    temp_folder folder_;
    fs::path dir_;
    std::string mounted_;
};

inline const std::string run_b = "100 key b\n";
inline const std::string day_long =
    "86400000 key b\n";  // hours of machine time: stopped long before
