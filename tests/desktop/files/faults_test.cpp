// The desktop program under faults: outputs it cannot write, signals, failed writes. Whatever
// happens, one line says why, the status is the documented one, and nothing is left behind:
// no temporary file, no file emptied.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "desktop/files/gif_recording.h"
#include "tests/desktop/files/work_folder.h"

namespace {

const std::string headless = "$D --headless --script script.txt";

struct refusal_case {
    const char* what;
    std::string script;
    std::string before;
    std::string args;
    std::string error;
    bool needs_root = false;  // to make another user's files, or a device
};

const refusal_case refusals[] = {
    {"an empty trace", run_b, "",
     headless + " --trace=", "demo: --trace needs a value (see demo --help)\n"},
    {"an empty capture folder", run_b, "",
     "$D --capture-dir=", "demo: --capture-dir needs a value (see demo --help)\n"},
    {"a recording that is a folder", run_b, "mkdir d.gif", headless + " --record d.gif",
     "demo: --record 'd.gif' is a folder\n"},
    {"a trace that is the script", run_b, "", headless + " --trace ./script.txt",
     "demo: --trace './script.txt' is the script\n"},
    {"a trace that links to the script", run_b, "ln -s script.txt link.txt",
     headless + " --trace link.txt", "demo: --trace 'link.txt' is the script\n"},
    {"a trace that is the recording", run_b, "", headless + " --record r.gif --trace ./r.gif",
     "demo: --record 'r.gif' is the file of --trace './r.gif'\n"},
    {"a trace that is a shot", "100 shot a.png\n", "echo keep >a.png", headless + " --trace a.png",
     "demo: script.txt:1: shot 'a.png' is the file of --trace 'a.png'\n"},
    {"a recording in a missing folder keeps the old trace", run_b, "echo keep >old.txt",
     headless + " --trace old.txt --record no/r.gif",
     "demo: --record 'no/r.gif': No such file or directory\n"},
    {"a shot in a missing folder", "100 shot no/a.png\n", "", headless,
     "demo: script.txt:1: shot 'no/a.png': No such file or directory\n"},
    {"a trace in an unwritable folder", run_b, "", headless + " --trace /proc/t.txt",
     "demo: --trace '/proc/t.txt': No such file or directory\n"},
    {"an unwritable capture folder", "", "", "$D --capture-dir /proc",
     "demo: --capture-dir '/proc': No such file or directory\n"},
    {"a capture folder that is a file", "", "", "$D --capture-dir script.txt",
     "demo: --capture-dir 'script.txt': Not a directory\n"},
    {"a missing capture folder", "", "", "$D --capture-dir nowhere",
     "demo: --capture-dir 'nowhere': No such file or directory\n"},
    {"a name with a newline, on one line", run_b, "",
     headless + " --trace \"$(printf 'no/a\\nb.txt')\"",
     "demo: --trace 'no/a\\x0Ab.txt': No such file or directory\n"},
    {"a cluster of unknown short options", "", "", "$D -xy",
     "demo: unknown option '-x' (see demo --help)\n"},
    // Same-file checks by device and inode on every file system, /proc's too.
    {"a trace that is the script through /proc", run_b, "",
     headless + " --trace /proc/self/cwd/script.txt",
     "demo: --trace '/proc/self/cwd/script.txt' is the script\n"},
    {"two outputs on one file through /proc", run_b, "echo keep >r.gif",
     headless + " --trace r.gif --record /proc/self/cwd/r.gif",
     "demo: --record '/proc/self/cwd/r.gif' is the file of --trace 'r.gif'\n"},
    {"a trace that is standard output", run_b, "echo keep >log.txt",
     "{ " + headless + " --trace log.txt >>log.txt; }",
     "demo: --trace 'log.txt' is standard output\n"},
    // Not replaced, as cp would not without -f.
    {"a write-protected trace", run_b, "echo keep >t.txt; chmod 444 t.txt",
     headless + " --trace t.txt", "demo: --trace 't.txt': Permission denied\n"},
    {"a recording through a link to nothing", run_b, "ln -s no/r.gif r.gif",
     headless + " --record r.gif", "demo: --record 'r.gif' is a link to nothing\n"},
    {"a trace name longer than a file system takes", run_b, "",
     headless + " --trace " + std::string(256, 't'),
     "demo: --trace '" + std::string(256, 't') + "': File name too long\n"},
    {"a recording name longer than a file system takes", run_b, "",
     headless + " --record " + std::string(252, 'r') + ".gif",
     "demo: --record '" + std::string(252, 'r') + ".gif': File name too long\n"},
    {"a shot name longer than a file system takes", "100 shot " + std::string(252, 's') + ".png\n",
     "", headless,
     "demo: script.txt:1: shot '" + std::string(252, 's') + ".png': File name too long\n"},
    {"a shot name holding a NUL", std::string("100 shot a\0b.png\n", 17), "", headless,
     "demo: script.txt:1: shot 'a\\x00b.png': a file name cannot hold a NUL byte\n"},
    {"a trace that is a block device", run_b, "mknod disk b 7 0", headless + " --trace disk",
     "demo: --trace 'disk' is a block device\n", true},
    // Another user's files in a sticky folder cannot be renamed over: run as nobody, the
    // program copied where nobody can reach it.
    {"another user's files in a sticky folder", run_b,
     "chmod 755 . && cp $D prog && mkdir -m 1777 s && echo keep >s/x.gif && echo keep >s/t.txt"
     " && chmod 666 s/x.gif s/t.txt",
     "(cd s && exec setpriv --reuid=nobody --regid=nogroup --clear-groups ../prog --headless"
     " --script ../script.txt --record x.gif --trace t.txt)",
     "demo: --trace 't.txt': Operation not permitted\n", true},
};

}  // namespace

// Outputs that cannot be written are refused before anything runs: status 2, one line, and
// the folder exactly as it was.
TEST(faults, outputs_that_cannot_be_written_are_refused_at_start) {
    for (const refusal_case& c : refusals) {
        if (c.needs_root && geteuid() != 0) {
            if (getenv("CI") && std::string(getenv("CI")) == "true") ADD_FAILURE() << c.what;
            continue;  // left out: only root can make another user's files, or a device
        }
        work_folder work;
        work.write("script.txt", c.script);
        if (!c.before.empty()) work.shell(c.before);
        const auto before = work.contents();
        EXPECT_EQ(work.shell(c.args + " >out.txt 2>errors.txt"), 2) << c.what;
        EXPECT_EQ(slurp(work.dir() / "errors.txt"), c.error) << c.what;
        auto after = work.contents();
        after.erase("out.txt");
        after.erase("errors.txt");
        EXPECT_EQ(after, before) << c.what << ": nothing created, emptied or changed";
    }
}

namespace {

struct signal_case {
    const char* what;
    std::string script;
    std::string command;
    int status;
    std::string error;           // all the run says: nothing, when a signal ends it
    std::set<std::string> kept;  // besides script.txt, errors.txt and status.txt
};

// A stop signal goes to a background run, which a shell starts with SIGINT ignored.
const std::string start = "env --default-signal=INT $D --headless --script script.txt";
const std::string after_start = " 2>errors.txt & pid=$!; wait_for 'ls *.?????? >/dev/null 2>&1';";
// Once the program has caught SIGINT, it waits for the FIFO's reader.
const std::string fifo_wait =
    " 2>errors.txt & pid=$!; wait_for 'grep -qx demo /proc/$pid/comm &&"
    " grep -q \"^SigCgt:.*[2367abef]$\" /proc/$pid/status';";

// Shots that go on long after the program's end.
std::string many_shots() {
    std::string shots;
    for (int i = 0; i < 40000; ++i) shots += "200 shot s.png\n";
    return shots;
}

const signal_case signal_cases[] = {
    {"SIGPIPE on the trace",
     day_long,
     "{ $D --headless --script script.txt --trace /dev/stdout --record p.gif 2>errors.txt;"
     " echo $? >status.txt; } | head -c 1 >/dev/null; exit $(cat status.txt)",
     3,
     "demo: /dev/stdout: Broken pipe\n",
     {"p.gif"}},
    {"SIGXFSZ",
     day_long,
     "ulimit -f 8; $D --headless --script script.txt --record p.gif --trace t.txt"
     " 2>errors.txt",
     3,
     "demo: cannot record 'p.gif': File too large\ndemo: t.txt: File too large\n",
     {}},
    {"standard output on a full disk",
     "0 shot end.png\n",
     "$T --headless --script script.txt >/dev/full 2>errors.txt",
     3,
     "textkit: standard output: No space left on device\n",
     {"end.png"}},
    {"--help on a full disk",
     "",
     "$D --help >/dev/full 2>errors.txt",
     3,
     "demo: standard output: No space left on device\n",
     {}},
    {"SIGUSR1",
     day_long,
     start + " --record p.gif --trace t.txt" + after_start + " kill -USR1 $pid; wait $pid",
     138,
     "",
     {}},
    {"SIGHUP ignored at start",
     day_long,
     "trap '' HUP; " + start + " --trace t.txt" + after_start +
         " kill -HUP $pid; kill -TERM $pid; wait $pid",
     143,
     "",
     {"t.txt"}},
    {"SIGINT ignored at start",
     day_long,
     "trap '' INT; $D --headless --script script.txt --trace t.txt" + after_start +
         " kill -INT $pid; kill -TERM $pid; wait $pid",
     143,
     "",
     {"t.txt"}},
    {"SIGINT during the shots after the end",
     "100 key b\n" + many_shots(),
     start + " --record p.gif 2>errors.txt & pid=$!; wait_for '[ -e s.png ]';"
             " kill -INT $pid; wait $pid",
     130,
     "",
     {"s.png", "p.gif"}},
    {"SIGINT while the recording waits for a FIFO's reader",
     day_long,
     "mkfifo r.gif; " + start + " --record r.gif" + fifo_wait + " kill -INT $pid; wait $pid",
     130,
     "",
     {"r.gif"}},
    {"SIGTERM while a shot waits for a FIFO's reader",
     "100 shot a.png\n",
     "mkfifo a.png; " + start + fifo_wait + " kill -TERM $pid; wait $pid",
     143,
     "",
     {"a.png"}},
    {"SIGTERM while the window's trace waits for a FIFO's reader",
     "",
     "mkfifo f; SDL_VIDEODRIVER=offscreen env --default-signal=INT $D --trace f" + fifo_wait +
         " kill -TERM $pid; wait $pid",
     143,
     "",
     {"f"}},
    {"the window's standard output on a full disk",
     "",
     "SDL_VIDEODRIVER=offscreen $T >/dev/full 2>errors.txt",
     3,
     "textkit: standard output: No space left on device\n",
     {}},
    {"the window's trace reader gone, its recording finished and said",
     "",
     // Its reader gone once the first frame was shown: "mode 13", "show", "wait".
     "{ SDL_VIDEODRIVER=offscreen $D --record p.gif --trace /dev/stdout 2>errors.txt;"
     " echo $? >status.txt; } | head -n 3 >/dev/null; exit $(cat status.txt)",
     3,
     "demo: recorded 'p.gif'\ndemo: /dev/stdout: Broken pipe\n",
     {"p.gif"}},
    // A closed standard descriptor is not taken by the trace.
    {"standard output closed",
     "",
     "$T --headless --script script.txt --trace t.txt >&- 2>errors.txt; s=$?;"
     " grep -q 'text kit' t.txt && exit 99; exit $s",
     0,
     "",
     {"t.txt"}},
    {"standard error closed",
     run_b,
     "$T --headless --script script.txt --trace t.txt >/dev/null 2>&-; s=$?;"
     " grep -q 'has ended' t.txt && exit 99; exit $s",
     0,
     "",
     {"t.txt"}},
    {"SIGINT while the trace waits for a FIFO's reader",
     day_long,
     "mkfifo f; " + start +
         " --trace f 2>errors.txt & pid=$!;"
         " wait_for 'grep -qx demo /proc/$pid/comm &&"
         " grep -q \"^SigCgt:.*[2367abef]$\" /proc/$pid/status';"
         " kill -INT $pid; wait $pid",
     130,
     "",
     {"f"}},
};

}  // namespace

// Signals and failed writes: SIGPIPE and SIGXFSZ are write failures like any other, and so is
// a failed write of the program's standard output; a signal ignored at start
// stays ignored; a stop signal stops even the shots after the program's end; any fatal signal
// leaves no temporary file.
TEST(faults, signals_end_runs_with_their_status_and_leave_nothing_behind) {
    for (const signal_case& c : signal_cases) {
        work_folder work;
        work.write("script.txt", c.script);
        EXPECT_EQ(work.shell(c.command), c.status) << c.what;
        EXPECT_EQ(slurp(work.dir() / "errors.txt"), c.error) << c.what;
        std::set<std::string> expected = c.kept;
        expected.insert({"script.txt", "errors.txt", "status.txt"});
        EXPECT_EQ(work.unexpected(expected), std::vector<std::string>{}) << c.what;
        std::vector<gif_frame> frames;
        if (fs::exists(work.dir() / "p.gif")) {
            EXPECT_TRUE(read_gif((work.dir() / "p.gif").string(), frames)) << c.what;
        }
    }
}
