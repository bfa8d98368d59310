// A desktop program: one program of the kit on a virtual PC, in a window or headless on a virtual
// clock. Built once a program, with PROGRAM_NAME and PROGRAM_ENTRY set and its own
// program_about.h; program_version.h is the build's (cmake/version.cmake).
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "desktop/files/output_paths.h"
#include "desktop/files/quoted.h"
#include "desktop/headless/script.h"
#include "desktop/options.h"
#include "desktop/stop_signals.h"
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/front_end.h"
#include "machine/virtual/program_entry.h"
#include "program_about.h"
#include "program_version.h"

namespace {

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

// The files the run will write, and the script it reads, checked before anything runs.
std::string check_files(const command_line& line, const std::vector<script_event>& events,
                        const std::string& script_name) {
    std::vector<planned_output> outputs;
    if (line.trace) outputs.push_back({"--trace", line.trace});
    if (line.window.record_path) outputs.push_back({"--record", line.window.record_path});
    for (const script_event& event : events) {
        if (event.what != script_event::shot) continue;
        outputs.push_back({script_name + ":" + std::to_string(event.line) + ": shot", event.file});
    }
    std::string error = check_outputs(outputs, line.script ? line.script : "");
    if (error.empty() && takes_option(line, "capture-dir"))
        error = check_folder("--capture-dir", line.window.capture_dir);
    return error;
}

// A standard descriptor closed by whoever started the program (>&-) would be taken by the
// first file opened, the trace, which the program's output or warnings would then be written
// into: each closed one is opened on /dev/null instead.
void open_closed_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// The exit status of a run that ended on a failure: one that a stop signal caused (a wait for
// a FIFO or a pipe it interrupted) is the signal's.
int failed(const std::string& why) {
    if (const int stopped = stop_status()) return stopped;
    warn("%s", why.c_str());
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    program_name = PROGRAM_NAME;
    open_closed_standard_descriptors();
    command_line line = parse_command_line(argc, argv);
    if (!line.error.empty()) return bad_usage(line.error);
    line.window.keys = PROGRAM_KEYS;
    if (line.version) {
        fputs(PROGRAM_NAME " " PROGRAM_VERSION "\n", stdout);
        if (fflush(stdout) != 0) return failed(std::string("standard output: ") + strerror(errno));
        return 0;
    }
    if (line.help) {
        const std::string keys = keys_help(PROGRAM_KEY_TABLE);
        const std::string about = PROGRAM_ABOUT + (keys.empty() ? "" : "\n\n" + keys);
        // The key table's last line ends where the about text would.
        fputs(help_text(PROGRAM_NAME, about.substr(0, about.find_last_not_of('\n') + 1)).c_str(),
              stdout);
        if (fflush(stdout) != 0) return failed(std::string("standard output: ") + strerror(errno));
        return 0;
    }

    std::vector<script_event> events;
    const std::string script_name = line.script ? escaped(line.script) : "";
    if (line.script) {
        std::string text, error;
        if (!read_script(line.script, text, error)) {
            warn("%s: %s", script_name.c_str(), error.c_str());
            return 2;
        }
        parsed_script script = parse_script(text, line.script);
        if (!script.error.empty()) {
            warn("%s", script.error.c_str());
            return 2;
        }
        events = std::move(script.events);
    }
    if (const std::string error = check_files(line, events, script_name); !error.empty()) {
        warn("%s", error.c_str());
        return 2;
    }

    catch_stop_signals();
    try {
        return line.front_end->run({PROGRAM_ENTRY, line, events, script_name});
    } catch (const host_failure& failure) {
        return failed(failure.what);
    } catch (const power_off& off) {
        return off.status;  // a stop signal while the trace waited for a FIFO's reader
    }
}
