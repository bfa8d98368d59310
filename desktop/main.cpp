// A desktop program: one program of the kit on a virtual PC, in a window or headless on a virtual
// clock. Built once a program, with PROGRAM_NAME and PROGRAM_ENTRY set and its own
// program_about.h.
#include <errno.h>
#include <fcntl.h>
#include <getopt.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "desktop/headless.h"
#include "desktop/script.h"
#include "desktop/stop_signals.h"
#include "desktop/window.h"
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/front_end.h"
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
    "                   is smaller): 960 x 720 at 3\n"
    "  --no-aspect      square pixels (16:10) instead of the 4:3 of a monitor of the time\n"
    "  --fullscreen     start in fullscreen; Alt+Enter or F11 toggles it\n"
    "  --capture-dir DIR  where Ctrl+F5 saves NAME_NNN.png (320 x 200 indexed) and\n"
    "                   Shift+Ctrl+F5 starts and stops NAME_NNN.gif (default: this folder)\n"
    "  --record FILE.gif  record every frame shown, with its true duration, as a GIF; finished\n"
    "                   when the program ends\n"
    "  --headless       run without a window on a virtual clock, as fast as the host allows\n"
    "  --script FILE    headless input, one event a line (at most 1 MiB, lines of at most 1,024\n"
    "                   characters, ending in LF, CR LF or CR); # starts a comment:\n"
    "                     TIME key NAME       press a key (NAME: a printable character as\n"
    "                                         itself, or space enter esc tab backspace up down\n"
    "                                         left right home end pgup pgdn ins del f1..f12,\n"
    "                                         optionally after shift+ ctrl+ or alt+; some,\n"
    "                                         such as f11 or ctrl+up, deliver nothing)\n"
    "                     TIME down NAME      the key goes down and repeats as a PC keyboard\n"
    "                                         does (after 500 ms, then 10.9 a second)\n"
    "                     TIME up NAME        ... until it goes up\n"
    "                     TIME shot FILE.png  write what the display shows as an indexed PNG;\n"
    "                                         after the program's end, the screen it left\n"
    "                   TIME is milliseconds of machine time since power-on, never decreasing,\n"
    "                   at most 86400000 (one day); a key after the program's end is named on\n"
    "                   stderr and not pressed\n"
    "  --trace FILE     write one line per machine event, machine time in microseconds first:\n"
    "                   mode 13, mode 03, show, key 2064, wait 65535, exit 0\n"
    "  -h, --help       show this text\n"
    "\n"
    "Options take their value as --opt VALUE or --opt=VALUE.\n"
    "\n"
    "Exit status: the program's return code; 0 when the window is closed; 124 when a script's\n"
    "run is still going 1 s of machine time after its last event; 2 for a bad option or script,\n"
    "or no window to open (nothing has run, no file is written); 3 when a shot or the trace\n"
    "cannot be written; 4 when the window's display goes away; 128 + N on signal N (SIGINT 130,\n"
    "SIGTERM 143, SIGHUP 129, SIGQUIT 131), the trace ending on a whole line.\n";

int bad_usage(const std::string& why) {
    warn("%s (see %s --help)", why.c_str(), program_name);
    return 2;
}

// Reads a whole script, refusing what is not a readable regular file (or pipe) of at most
// script_size_limit bytes; false with the reason in error.
bool read_script(const char* path, std::string& text, std::string& error) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) {
        error = strerror(errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        error = strerror(EISDIR);
        return false;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = strerror(errno);
            break;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
        if (text.size() > script_size_limit) {
            error = "larger than " + std::to_string(script_size_limit >> 20) + " MiB";
            break;
        }
    }
    close(fd);
    return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
    program_name = PROGRAM_NAME;
    bool headless_run = false;
    const char* script_path = nullptr;
    const char* trace_path = nullptr;
    window_options window;
    window.keys = PROGRAM_KEYS;
    const char* window_only = nullptr;  // a window option given, for the message

    enum {
        opt_headless = 256,
        opt_script,
        opt_trace,
        opt_scale,
        opt_no_aspect,
        opt_fullscreen,
        opt_capture_dir,
        opt_record
    };
    static const option long_options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"headless", no_argument, nullptr, opt_headless},
        {"script", required_argument, nullptr, opt_script},
        {"trace", required_argument, nullptr, opt_trace},
        {"scale", required_argument, nullptr, opt_scale},
        {"no-aspect", no_argument, nullptr, opt_no_aspect},
        {"fullscreen", no_argument, nullptr, opt_fullscreen},
        {"capture-dir", required_argument, nullptr, opt_capture_dir},
        {"record", required_argument, nullptr, opt_record},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;  // the messages are ours
    for (int c; (c = getopt_long(argc, argv, ":h", long_options, nullptr)) != -1;) {
        const std::string spelled = argv[optind - 1];
        switch (c) {
            case 'h':
                fputs(usage, stdout);
                return 0;
            case opt_headless:
                headless_run = true;
                break;
            case opt_script:
                script_path = optarg;
                break;
            case opt_trace:
                trace_path = optarg;
                break;
            case opt_scale: {
                char* end = nullptr;
                errno = 0;
                const long s = strtol(optarg, &end, 10);
                if (!*optarg || *end || errno || s < 1 || s > 16) {
                    return bad_usage("--scale needs a whole factor 1..16, not " +
                                     quoted_word(optarg));
                }
                window.scale = static_cast<int>(s);
                window_only = "--scale";
                break;
            }
            case opt_no_aspect:
                window.aspect = false;
                window_only = "--no-aspect";
                break;
            case opt_fullscreen:
                window.fullscreen = true;
                window_only = "--fullscreen";
                break;
            case opt_capture_dir:
                window.capture_dir = optarg;
                window_only = "--capture-dir";
                break;
            case opt_record: {
                const std::string path = optarg;
                if (path.size() < 5 || path.compare(path.size() - 4, 4, ".gif") != 0) {
                    return bad_usage("--record writes FILE.gif, not " + quoted_word(path));
                }
                window.record_path = optarg;
                break;
            }
            case ':':
                return bad_usage(spelled.substr(0, spelled.find('=')) + " needs a value");
            default:
                return bad_usage("unknown option " + quoted_word(spelled));
        }
    }
    if (optind < argc) return bad_usage("unexpected argument " + quoted_word(argv[optind]));
    if (headless_run && !script_path) return bad_usage("--headless needs --script FILE");
    if (!headless_run && script_path) return bad_usage("--script runs only with --headless");
    if (headless_run && window_only) {
        return bad_usage(std::string(window_only) + " is for the window, not --headless");
    }

    std::vector<script_event> events;
    if (script_path) {
        std::string text, error;
        if (!read_script(script_path, text, error)) {
            warn("%s: %s", script_path, error.c_str());
            return 2;
        }
        parsed_script script = parse_script(text, script_path);
        if (!script.error.empty()) {
            warn("%s", script.error.c_str());
            return 2;
        }
        events = std::move(script.events);
    }

    catch_stop_signals();
    try {
        // The trace is opened by the front-end once the run can start.
        return headless_run ? run_headless(PROGRAM_ENTRY, events, trace_path, script_path,
                                           window.record_path)
                            : run_window(PROGRAM_ENTRY, window, trace_path);
    } catch (const host_failure& failure) {
        warn("%s", failure.what.c_str());
        return 3;
    }
}
