// A desktop program: one program of the kit on a virtual PC, in a window or headless on a virtual
// clock. Built once a program, with PROGRAM_NAME and PROGRAM_ENTRY set and its own
// program_about.h.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

#include "machine/host/diagnostics.h"
#include "machine/host/front_end.h"
#include "machine/host/headless.h"
#include "machine/host/window.h"
#include "program_about.h"

// The program's entry routine, named by the build.
[[noreturn]] void PROGRAM_ENTRY();

namespace {

const char usage[] =
    "usage: " PROGRAM_NAME
    " [--scale N] [--trace FILE]\n"
    "       " PROGRAM_NAME
    " --headless --script FILE [--trace FILE]\n"
    "\n" PROGRAM_ABOUT
    "\n"
    "\n"
    "  (no options)     run in a window in real time; closing the window switches the machine off\n"
    "  --scale N        window scale, a whole factor from 1 to 16 (default 3, less if the screen\n"
    "                   is smaller)\n"
    "  --headless       run without a window on a virtual clock, as fast as the host allows\n"
    "  --script FILE    headless input, one event a line; # starts a comment:\n"
    "                     TIME key NAME       press a key (NAME: a printable character as\n"
    "                                         itself, or space enter esc tab backspace up down\n"
    "                                         left right home end pgup pgdn ins del f1..f12,\n"
    "                                         optionally after shift+ ctrl+ or alt+)\n"
    "                     TIME shot FILE.png  write what the display shows as an indexed PNG;\n"
    "                                         after the program's end, the screen it left\n"
    "                   TIME is milliseconds of machine time since power-on, never decreasing;\n"
    "                   a key after the program's end is named on stderr and not pressed\n"
    "  --trace FILE     write one line per machine event, machine time in microseconds first:\n"
    "                   mode 13, mode 03, show, key 2064, wait 65535, exit 0\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: the program's return code; 0 when the window is closed; 124 when a script's\n"
    "run is still going 1 s of machine time after its last event; 2 for a bad option or script,\n"
    "or no window to open; 3 when a shot or the trace cannot be written.\n";

// Returns the exit status 2, so that main can report and leave in one statement.
int bad_usage(const std::string& why) {
    warn("%s (see %s --help)", why.c_str(), program_name);
    return 2;
}

}  // namespace

// Checks the options, then the script, and only then opens the trace: fopen with "w" empties an
// existing file, so a mistyped option or a bad script leaves the old trace as it was. The run
// comes last, and its status can still be replaced by 3 when the host fails.
int main(int argc, char** argv) {
    // Set before the options are read, because bad_usage prints it.
    program_name = PROGRAM_NAME;
    bool run_headless_mode = false;
    const char* script_path = nullptr;
    const char* trace_path = nullptr;
    int scale = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option;
        // null when there is none. Whatever follows counts as the value: "--script --trace" names
        // a script file called --trace.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // Acts as soon as it is reached: options after it are not looked at, while a bad one
        // before it has already ended the run.
        if (arg == "--help" || arg == "-h") {
            fputs(usage, stdout);
            return 0;
        } else if (arg == "--headless") {
            run_headless_mode = true;
        } else if (arg == "--script") {
            if (!(script_path = value())) return bad_usage("--script needs a FILE");
        } else if (arg == "--trace") {
            if (!(trace_path = value())) return bad_usage("--trace needs a FILE");
        } else if (arg == "--scale") {
            const char* n = value();
            char* end = nullptr;
            const long s = n ? strtol(n, &end, 10) : 0;
            // !n is tested first because end stays null when there is no value. *end refuses "3x",
            // where strtol stops at the x; an empty value gives 0 and fails the range, as 17 does.
            if (!n || *end || s < 1 || s > 16)
                return bad_usage("--scale needs a whole factor 1..16");
            scale = static_cast<int>(s);
        } else {
            return bad_usage("unknown option '" + arg + "'");
        }
    }
    // Tested after the loop, so the two options may come in either order.
    if (run_headless_mode && !script_path) return bad_usage("--headless needs --script FILE");
    if (!run_headless_mode && script_path) return bad_usage("--script runs only with --headless");

    std::vector<script_event> events;
    if (script_path) {
        std::ifstream in(script_path, std::ios::binary);
        if (!in) {
            warn("%s: %s", script_path, strerror(errno));
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        parsed_script script = parse_script(text.str(), script_path);
        // A non-empty error text is the only sign of failure; a script without events is valid.
        if (!script.error.empty()) {
            warn("%s", script.error.c_str());
            return 2;
        }
        events = std::move(script.events);
    }

    // Stays null without --trace, so the buffering and the close below test it first.
    FILE* trace = nullptr;
    if (trace_path && !(trace = fopen(trace_path, "w"))) {
        warn("%s: %s", trace_path, strerror(errno));
        return 2;
    }
    // In real time the trace is followed as it grows, so each line goes out as it is written.
    if (trace && !run_headless_mode) setvbuf(trace, nullptr, _IOLBF, 0);
    int status;
    try {
        status = run_headless_mode ? run_headless(PROGRAM_ENTRY, events, trace, script_path)
                                   : run_window(PROGRAM_ENTRY, scale, trace);
    } catch (const host_failure& failure) {
        // A host_failure that gets here replaces the program's return code, but the trace is still
        // closed below.
        warn("%s", failure.what.c_str());
        status = 3;
    }
    if (trace && (ferror(trace) | fclose(trace)) && status != 3) {
        warn("%s: %s", trace_path, strerror(errno));
        // A write error may show up only when the last buffered lines go out at the close, so a
        // run that ended with 0 can still exit with 3.
        status = 3;
    }
    return status;
}
