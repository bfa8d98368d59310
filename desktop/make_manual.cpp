// Writes a program's manual page and bash completion at build time, built once a program with
// its PROGRAM_NAME and program_about.h, as its main.cpp is:
//   NAME_manual VERSION_FILE NAME.1 NAME.bash
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>

#include "desktop/files/output_file.h"
#include "desktop/manual.h"
#include "program_about.h"

namespace {

bool write_whole(const std::string& path, const std::string& text) {
    output_file file(path);
    if (file.ok() && fputs(text.c_str(), file.stream()) < 0) file.fail(errno);
    if (file.ok() && file.commit()) return true;
    fprintf(stderr, "%s_manual: %s: %s\n", PROGRAM_NAME, path.c_str(), strerror(file.error()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s VERSION_FILE NAME.1 NAME.bash\n", argv[0]);
        return 2;
    }
    std::ifstream version_file(argv[1]);
    std::string version;
    if (!std::getline(version_file, version)) {
        fprintf(stderr, "%s_manual: %s: no version in it\n", PROGRAM_NAME, argv[1]);
        return 2;
    }
    const program_facts program{PROGRAM_NAME, PROGRAM_ABOUT, PROGRAM_KEY_TABLE, version};
    return write_whole(argv[2], manual_page(program)) &&
                   write_whole(argv[3], bash_completion(program))
               ? 0
               : 1;
}
