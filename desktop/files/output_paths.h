// The files a run will write, checked before it starts: a run that could not write one of them
// is refused at once (status 2), before any file is created or emptied, rather than failing
// after it has run.
#pragma once

#include <string>
#include <vector>

struct planned_output {
    std::string what;  // how the message names it: "--trace", "script.txt:3: shot"
    std::string path;
};

// Each output must be a file (not a folder) in a folder that exists and takes new files, or a
// FIFO or device written in place; no two outputs (but shots, which may repeat a name) and no
// output and the input may be the same file, whatever links lead to it. The error message, or
// empty.
std::string check_outputs(const std::vector<planned_output>& outputs, const std::string& input);

// A folder that takes new files, for the window's captures: the error message, or empty.
std::string check_folder(const std::string& what, const std::string& folder);
