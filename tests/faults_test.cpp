// The desktop program under faults: outputs it cannot write, signals, full disks. Whatever
// happens, one line says why, the status is the documented one, and nothing is left behind:
// no temporary file, no file emptied.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/gif_recording.h"
#include "desktop/png_file.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder for one run, removed afterwards (kept with KEEP_WORK=1).
class work_folder {
  public:
    work_folder() {
        char name[] = "/tmp/demo-faults-XXXXXX";
        dir_ = mkdtemp(name);
    }
    ~work_folder() {
        if (!mounted_.empty()) system(("umount " + mounted_).c_str());
        if (!getenv("KEEP_WORK")) fs::remove_all(dir_);
    }
    work_folder(const work_folder&) = delete;
    work_folder& operator=(const work_folder&) = delete;

    const fs::path& dir() const { return dir_; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Runs a shell command in the folder, where $D is the demo and $T textkit, and wait_for
    // COND waits (at most 20 s) until the shell condition holds. Returns the exit status.
    int shell(const std::string& command) const {
        const std::string script =
            "cd " + dir_.string() +
            " || exit 99; D=" DEMO_BINARY "; T=" TEXTKIT_BINARY
            "; wait_for() { n=0; until eval \"$1\"; do n=$((n+1)); [ $n -lt 2000 ] || return 1;"
            " sleep 0.01; done; }; " +
            command;
        const int raw = system(script.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // A small tmpfs at name, for a full disk; false where it cannot be mounted.
    bool mount_small(const std::string& name) {
        fs::create_directory(dir_ / name);
        const std::string at = (dir_ / name).string();
        if (geteuid() != 0 || shell("mount -t tmpfs -o size=64k tmpfs " + at + " 2>/dev/null")) {
            return false;
        }
        mounted_ = at;
        return true;
    }
    // Every name in the folder and below, with its contents for a small file.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> all;
        for (const auto& f : fs::recursive_directory_iterator(dir_)) {
            const std::string name = fs::relative(f.path(), dir_).string();
            all[name] = f.is_regular_file() && f.file_size() < 4096 ? slurp(f.path()) : "";
        }
        return all;
    }
    // The names that are not among the expected ones: temporary files left behind.
    std::vector<std::string> unexpected(const std::set<std::string>& expected) const {
        std::vector<std::string> left;
        for (const auto& [name, text] : contents()) {
            if (!expected.contains(name)) left.push_back(name);
        }
        return left;
    }

  private:
    fs::path dir_;
    std::string mounted_;
};

const std::string run_b = "100 key b\n";
const std::string day_long = "86400000 key b\n";  // hours of machine time: stopped long before

}  // namespace

// Outputs that cannot be written are refused before anything runs: status 2, one line, and
// the folder exactly as it was.
TEST(faults, outputs_that_cannot_be_written_are_refused_at_start) {
    const std::string headless = "$D --headless --script script.txt";
    const struct {
        const char* what;
        std::string script;
        std::string before;
        std::string args;
        std::string error;
    } cases[] = {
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
        {"a trace that is a shot", "100 shot a.png\n", "echo keep >a.png",
         headless + " --trace a.png",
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
    };
    for (const auto& c : cases) {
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

// Signals and failed writes: SIGPIPE and SIGXFSZ are write failures like any other, and so is
// a failed write of the program's standard output; a signal ignored at start
// stays ignored; a stop signal stops even the shots after the program's end; any fatal signal
// leaves no temporary file.
TEST(faults, signals_end_runs_with_their_status_and_leave_nothing_behind) {
    // A stop signal goes to a background run, which a shell starts with SIGINT ignored.
    const std::string start = "env --default-signal=INT $D --headless --script script.txt";
    const std::string after_start =
        " 2>errors.txt & pid=$!; wait_for 'ls *.?????? >/dev/null 2>&1';";
    const struct {
        const char* what;
        std::string script;
        std::string command;
        int status;
        std::string error;
        std::set<std::string> kept;  // besides script.txt, errors.txt and status.txt
    } cases[] = {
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
         "File too large",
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
         "100 key b\n" +
             [] {
                 std::string shots;
                 for (int i = 0; i < 40000; ++i) shots += "200 shot s.png\n";
                 return shots;
             }(),
         start + " --record p.gif 2>errors.txt & pid=$!; wait_for '[ -e s.png ]';"
                 " kill -INT $pid; wait $pid",
         130,
         "",
         {"s.png", "p.gif"}},
        {"SIGINT while the trace waits for a FIFO's reader",
         day_long,
         "mkfifo f; " + start +
             " --trace f 2>errors.txt & pid=$!;"
             " wait_for 'grep -q \"^SigCgt:.*[1-9a-f]\" /proc/$pid/status';"
             " kill -INT $pid; wait $pid",
         130,
         "",
         {"f"}},
    };
    for (const auto& c : cases) {
        work_folder work;
        work.write("script.txt", c.script);
        EXPECT_EQ(work.shell(c.command), c.status) << c.what;
        const std::string errors = slurp(work.dir() / "errors.txt");
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.what << ": " << errors;
        std::set<std::string> expected = c.kept;
        expected.insert({"script.txt", "errors.txt", "status.txt"});
        EXPECT_EQ(work.unexpected(expected), std::vector<std::string>{}) << c.what;
        std::vector<gif_frame> frames;
        if (fs::exists(work.dir() / "p.gif")) {
            EXPECT_TRUE(read_gif((work.dir() / "p.gif").string(), frames)) << c.what;
        }
    }
}

// Recordings: refused at start when they cannot be written, never left half-written on a full
// disk, and holding what the display shows in either mode, however long a frame lasts.
TEST(faults, recordings_are_whole_or_absent) {
    {
        work_folder work;
        work.write("script.txt", run_b);
        work.shell("mkdir r.gif");
        EXPECT_EQ(work.shell("$D --headless --script script.txt --record r.gif 2>errors.txt"), 2);
        EXPECT_EQ(slurp(work.dir() / "errors.txt"), "demo: --record 'r.gif' is a folder\n");
    }
    {
        // The text screen of a program that never shows a graphics frame: one frame, as its
        // shot at the end shows it.
        work_folder work;
        work.write("script.txt", "0 shot end.png\n");
        EXPECT_EQ(work.shell("$T --headless --script script.txt --record tk.gif >out.txt"), 0);
        std::vector<gif_frame> frames;
        ASSERT_TRUE(read_gif((work.dir() / "tk.gif").string(), frames));
        ASSERT_EQ(frames.size(), 1u);
        indexed_image end;
        ASSERT_TRUE(read_png((work.dir() / "end.png").string(), end));
        EXPECT_EQ(frames[0].image.width, 640);
        EXPECT_EQ(frames[0].image.pixels, end.pixels);
    }
    {
        // The text screen after "b" stays for almost 700 s, longer than a GIF frame's delay
        // holds: it goes on in frames whose delays add up to it.
        work_folder work;
        work.write("script.txt", "1500 key b\n700000 shot end.png\n");
        EXPECT_EQ(work.shell("$D --headless --script script.txt --record late.gif --trace t.txt"),
                  0);
        std::vector<gif_frame> frames;
        ASSERT_TRUE(read_gif((work.dir() / "late.gif").string(), frames));
        long long total_cs = 0;
        for (const gif_frame& f : frames) {
            EXPECT_LE(f.delay_cs, gif_recording::max_delay_cs);
            total_cs += f.delay_cs;
        }
        std::istringstream trace(slurp(work.dir() / "t.txt"));
        long long first_show = -1;
        for (std::string line; std::getline(trace, line);) {
            if (first_show < 0 && line.ends_with(" show")) first_show = std::stoll(line);
        }
        EXPECT_EQ(total_cs, (700000000 - first_show + 5000) / 10000);
        EXPECT_GT(frames.back().delay_cs + frames[frames.size() - 2].delay_cs, 65535)
            << "the last frame's 698.5 s, split";
    }
    {
        work_folder work;
        if (!work.mount_small("small")) {
            GTEST_SKIP() << "no tmpfs could be mounted (needs root): the full disk is not tried";
        }
        // Nearly full: the recording runs out of room part of the way through.
        work.write("script.txt", "100 key c\n200 key c\n300 key c\n60000 key b\n");
        work.shell("head -c 56000 /dev/zero >small/fill");
        EXPECT_EQ(work.shell("$D --headless --script script.txt --record small/r.gif --trace "
                             "small/t.txt 2>errors.txt"),
                  3);
        const std::string errors = slurp(work.dir() / "errors.txt");
        EXPECT_NE(errors.find("demo: cannot record 'small/r.gif': No space left on device\n"),
                  std::string::npos)
            << errors;
        // The trace of the run up to the failure is kept only when all of it was written.
        const fs::path trace = work.dir() / "small/t.txt";
        if (fs::exists(trace)) {
            EXPECT_TRUE(slurp(trace).ends_with("\n"));
        }
        EXPECT_EQ(
            work.unexpected({"script.txt", "errors.txt", "small", "small/fill", "small/t.txt"}),
            std::vector<std::string>{})
            << "no GIF, no temporary file";
    }
}
