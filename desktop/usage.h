// What the program tells its user besides the options: its exit statuses and the files it
// writes, one table each, which --help and the manual page are both written from.
#pragma once

#include <string>
#include <vector>

struct usage_row {
    std::string left;  // the status, or the file's name
    std::string text;
};

extern const std::vector<usage_row> exit_statuses;

// What the times of a script's events are, and how options take their values.
extern const char* const script_times;
extern const char* const option_values;

// The files a run of the program writes, named as it names them.
std::vector<usage_row> written_files(const std::string& program);
