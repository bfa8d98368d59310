// A test's own folder in the system's temporary folder. It goes, with all it holds, when the
// last copy of it does; with KEEP_WORK set it stays, and its path is printed to look at.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

class temp_folder {
  public:
    // Makes PREFIX-XXXXXX under $TMPDIR (or /tmp).
    explicit temp_folder(const std::string& prefix) {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + name);
        owner_ = std::make_shared<const owner>(name);
    }
    const std::filesystem::path& path() const { return owner_->path; }

  private:
    struct owner {
        std::filesystem::path path;
        explicit owner(std::filesystem::path p) : path(std::move(p)) {}
        owner(const owner&) = delete;
        owner& operator=(const owner&) = delete;
        ~owner() {
            if (getenv("KEEP_WORK") != nullptr) {
                fprintf(stderr, "kept %s\n", path.c_str());
                return;
            }
            std::error_code ignored;  // a folder that cannot go is no test's failure
            std::filesystem::remove_all(path, ignored);
        }
    };
    std::shared_ptr<const owner> owner_;
};
