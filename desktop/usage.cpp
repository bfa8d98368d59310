/*
 * Holds the fixed texts about exit statuses, script times, option values and output files as plain
 * data. Only the file table is built on request, because two of its names start with the
 * program's.
 */
#include "desktop/usage.h"

// The sums in the last row follow stop_status(): SIGTERM is 15, so 128 + 15 = 143.
const std::vector<usage_row> exit_statuses = {
    {"CODE", "the program's return code, when it ends through DOS"},
    {"0", "the window was closed; --help, --version"},
    {"124", "a script's run is still going 1 s of machine time after its last event"},
    {"2",
     "a bad option or script, an output that cannot be written (a folder, a missing or "
     "unwritable folder, the script itself), or no window to open: nothing has run, no file is "
     "written"},
    {"3", "a shot, a recording, the trace or standard output cannot be written"},
    {"4", "the window's display goes away"},
    {"128 + N",
     "stop signal N (SIGINT 130, SIGTERM 143, SIGHUP 129, SIGQUIT 131), the trace ending on a "
     "whole line"},
};

// The limit is spelled out here, 24 * 60 * 60 * 1000, so a change to script_last_ms has to be
// repeated in this text.
const char* const script_times =
    "TIME is milliseconds of machine time since power-on, never decreasing, at most 86400000 (one "
    "day); a key after the program's end is named on stderr and not pressed.";
const char* const option_values = "Options take their value as --opt VALUE or --opt=VALUE.";

// The _NNN names mirror the pattern in window_captures::new_capture(), where the number has at
// least three digits, from 000.
std::vector<usage_row> written_files(const std::string& program) {
    return {
        {"FILE.png",
         "a script's shot: what the display shows, 8-bit indexed, its pixels palette indices"},
        {program + "_NNN.png", "Ctrl+F5 in the window: a shot in the --capture-dir folder"},
        {program + "_NNN.gif",
         "Shift+Ctrl+F5 in the window: a clip, from that key to the next, in the --capture-dir "
         "folder"},
        {"FILE.gif", "--record: the whole run, every frame for its true duration"},
        {"FILE.XXXXXX",
         "a file being written, beside it: renamed over FILE when whole, so a run that fails "
         "spoils nothing; only SIGKILL leaves one"},
    };
}
