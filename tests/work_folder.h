// A test's own folder in the temporary folder, removed with everything in it when the test is
// done (kept when KEEP_WORK is set, to look at).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class work_folder {
  public:
    explicit work_folder(const char* name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~work_folder() {
        std::error_code ignored;
        if (!path.empty() && !getenv("KEEP_WORK")) std::filesystem::remove_all(path, ignored);
    }
    work_folder(const work_folder&) = delete;
    work_folder& operator=(const work_folder&) = delete;

    std::filesystem::path path;
};
