// Whole headless runs that go wrong: bad options and scripts, files that cannot be written,
// stop signals, and the help that documents it all.
#include <ctype.h>

#include <algorithm>
#include <string>

#include "program_keys.h"  // the demo's
#include "tests/desktop/headless/run_fixture.h"
#include "tests/shell_wait.h"

// Each case must stop with status 2 before any machine time passes. The error text is compared
// whole, so an extra line on the error output fails the test as much as a wrong one.
TEST(run_errors, bad_options_and_scripts_run_nothing) {
    const struct {
        const char* script;
        const char* args;
        const char* error;
    } cases[] = {
        {"100 key d\n200 key qq\n", "--headless --script script.txt --trace trace.txt",
         "demo: script.txt:2: unknown key 'qq'\n"},
        {"", "--headless --trace trace.txt",
         "demo: --headless needs --script FILE (see demo --help)\n"},
        {"", "--headless --script missing.txt --trace trace.txt",
         "demo: missing.txt: No such file or directory\n"},
        {"", "--frobnicate", "demo: unknown option '--frobnicate' (see demo --help)\n"},
        {"", "--scale 0", "demo: --scale needs a whole factor 1..16, not '0' (see demo --help)\n"},
        {"", "--script script.txt", "demo: --script runs only with --headless (see demo --help)\n"},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.script, c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.errors, c.error) << c.args;
        EXPECT_FALSE(fs::exists(r.dir / "trace.txt")) << "nothing ran: " << c.args;
    }
}

// Scripts, options and files the program refuses: each with its status and its one line, and
// nothing run (no trace written, an existing one kept) unless the run could start.
TEST(run_errors, bad_input_and_failing_files_have_clear_statuses) {
    const std::string run_b = "100 key b\n";
    const std::string headless = "--headless --script script.txt";
    const struct {
        const char* what;
        // The script with control bytes shows how a quoted word is cut: the limit of 40 counts the
        // bytes of the script, not the longer escaped form. ESC, ']', '0' and ';' are 4 bytes,
        // which leaves room for 36 of the 100 x's.
        std::string script;
        std::string args;
        int status;
        std::string error;
        // Shell commands to run in the folder before the program; the default lets most cases
        // leave it out.
        std::string before = "";
    } cases[] = {
        {"a directory as the script", run_b, "--headless --script . --trace trace.txt", 2,
         "demo: .: Is a directory\n"},
        {"an endless script", "", "--headless --script /dev/zero --trace trace.txt", 2,
         "demo: /dev/zero: larger than 1 MiB\n"},
        {"one long line", std::string(2000, '1') + " key d\n", headless + " --trace trace.txt", 2,
         "demo: script.txt:1: line longer than 1024 characters\n"},
        {"a time past one day", "86400001 key d\n", headless + " --trace trace.txt", 2,
         "demo: script.txt:1: time '86400001' is too late (at most 86400000 ms, one day)\n"},
        {"control bytes and a long word", "100 key \x1b]0;" + std::string(100, 'x') + "\n",
         headless + " --trace trace.txt", 2,
         "demo: script.txt:1: unknown key '\\x1B]0;" + std::string(36, 'x') + "'...\n"},
        {"a bad script keeps the old trace", "100 key qq\n", headless + " --trace trace.txt", 2,
         "demo: script.txt:1: unknown key 'qq'\n", "echo keep >trace.txt"},
        {"a trace that cannot be opened", run_b, headless + " --trace no/such/trace.txt", 2,
         "demo: --trace 'no/such/trace.txt': No such file or directory\n"},
        {"a trace on a full disk", run_b, headless + " --trace /dev/full", 3,
         "demo: /dev/full: No space left on device\n"},
        {"CR line ends and a byte-order mark",
         "\xEF\xBB\xBF"
         "100 key c\r250 shot a.png\r300 key b\r",
         headless + " --trace trace.txt", 0, ""},
        {"--opt=value", run_b, "--headless --script=script.txt --trace=trace.txt", 0, ""},
        {"--scale=0", "", "--scale=0", 2,
         "demo: --scale needs a whole factor 1..16, not '0' (see demo --help)\n"},
        {"--scale headless", run_b, headless + " --scale 2", 2,
         "demo: --scale is for the window, not --headless (see demo --help)\n"},
        {"a missing value", "", "--headless --script", 2,
         "demo: --script needs a value (see demo --help)\n"},
        {"a short option", "", "-x", 2, "demo: unknown option '-x' (see demo --help)\n"},
        {"a stray argument", "", "--headless --script script.txt stray", 2,
         "demo: unexpected argument 'stray' (see demo --help)\n"},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.script, c.args, DEMO_BINARY, c.before);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.errors, c.error) << c.what;
        // Status 2 means refused before the start, so trace.txt must be absent or still hold the
        // "keep" line that echo wrote. Status 3, from the full disk, comes from a run that did
        // start and is left out here.
        if (c.status == 2) {
            const std::string kept = c.before.empty() ? "" : "keep\n";
            EXPECT_EQ(fs::exists(r.dir / "trace.txt") ? slurp(r.dir / "trace.txt") : "", kept)
                << c.what << ": the run did not start";
        }
        // The last trace event tells a run that reached its end from one that merely returned 0.
        // The trace is checked for entries first, as back() on an empty one is undefined.
        if (c.status == 0) {
            ASSERT_FALSE(r.trace.empty()) << c.what;
            EXPECT_EQ(r.trace.back().event, "exit 0") << c.what;
        }
    }
}

TEST(run_errors, a_shot_that_fails_half_way_leaves_no_file) {
    // Files are limited to 512 bytes (and the signal that limit sends is ignored), so the PNG
    // write fails part of the way through; the picture that was there stays.
    const run_result r = run("100 shot x.png\n", "--headless --script script.txt", DEMO_BINARY,
                             "echo old >x.png; ulimit -f 1; trap '' XFSZ");
    // 3, not 2: the path could be opened and the run began, and the write failed later. With the
    // signal ignored, the write returns an error the program can report instead of being killed by
    // it.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.errors, "demo: cannot write 'x.png': File too large\n");
    EXPECT_EQ(slurp(r.dir / "x.png"), "old\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(r.dir)) ++files;
    EXPECT_EQ(files, 4u) << "script.txt, x.png, out.txt, errors.txt: no temporary file left";
}

TEST(run_errors, a_stop_signal_ends_the_run_with_128_plus_n_on_a_whole_trace_line) {
    for (const char* signal : {"INT", "TERM"}) {
        // A run of hours of machine time; the signal comes once the trace has begun, within
        // 20 s, or the run is killed and the shell ends with 98 (wait_for).
        const run_result r = run("86400000 key b\n",
                                 "--headless --script script.txt --trace trace.txt"
                                 " 2>run_errors.txt & pid=$!;"
                                 " wait_for 'ls trace.txt.* >/dev/null 2>&1'; kill -" +
                                     std::string(signal) + " $pid; wait $pid",
                                 // A shell starts a background run with SIGINT ignored.
                                 "env --default-signal=INT " DEMO_BINARY, shell_wait_for);
        // 128 plus the signal's number: SIGINT is 2, giving 130, and SIGTERM is 15, giving 143.
        EXPECT_EQ(r.status, std::string(signal) == "INT" ? 130 : 143) << signal;
        // Read under its final name: a stopped run still commits the trace it has so far.
        const std::string trace = slurp(r.dir / "trace.txt");
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), '\n') << signal << ": the trace ends mid-line";
        EXPECT_EQ(slurp(r.dir / "run_errors.txt"), "") << signal;
    }
}

TEST(run_errors, a_shot_that_cannot_be_written_is_an_error) {
    const run_result r = run("100 shot no/such/folder/x.png\n");
    // Compare the shot that fails half way, which ends with 3: a folder that does not exist is
    // found before the start, so the message can name the script line.
    EXPECT_EQ(r.status, 2) << "refused before the run";
    EXPECT_EQ(r.errors,
              "demo: script.txt:1: shot 'no/such/folder/x.png': No such file or directory\n");
}

TEST(run_errors, help_documents_the_interface) {
    const run_result r = run("", "--help");
    EXPECT_EQ(r.status, 0);
    const std::string& help = r.output;
    for (const char* word :
         {"--headless", "--script", "--trace", "--scale", "key NAME", "shot FILE.png", "124"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    // The demo's keys, each group with what it does, from its add_program call.
    const struct {
        const char* keys;
        const char* does;
    } keys[] = PROGRAM_KEY_TABLE;
    // Searching from the heading on keeps a key name mentioned earlier in the help from matching.
    // If the heading is missing, substr throws and the test fails here.
    const std::string table = help.substr(help.find("\nKeys:\n"));
    ASSERT_GT(std::size(keys), 0u);
    for (const auto& k : keys) {
        // The newline and two spaces tie the match to the start of a row, and the space after the
        // keys keeps a name from matching a longer one that begins with it.
        const size_t at = table.find("\n  " + std::string(k.keys) + " ");
        ASSERT_NE(at, std::string::npos) << k.keys;
        // at is the newline before the row, so the search for the row's end starts one further on;
        // from at itself it would find the same newline and leave an empty line.
        const std::string line = table.substr(at, table.find('\n', at + 1) - at);
        EXPECT_NE(line.find(k.does), std::string::npos) << line;
    }
}

namespace {

// "1.0.0", "1.0.0-12-gabc1234" or either with "-dirty": git describe's shape, or the
// project's version with the commits since and the commit.
bool is_version(std::string v) {
    // Moves at past a run of digits and tells whether there was at least one. The cast matters
    // because isdigit is undefined for negative char values.
    const auto digits = [&](size_t& at) {
        const size_t from = at;
        while (at < v.size() && isdigit(static_cast<unsigned char>(v[at]))) ++at;
        return at > from;
    };
    size_t at = 0;
    for (int part = 0; part < 3; ++part) {
        // The first two numbers must be followed by a dot, which at++ steps over; the third must
        // not need one. "1.0" fails as the text ends where the second dot is due.
        if (!digits(at) || (part < 2 && (at >= v.size() || v[at++] != '.'))) return false;
    }
    // Tested before the commit part, since "-dirty" also begins with the '-' that the count would
    // follow.
    if (v.compare(at, std::string::npos, "-dirty") == 0) return true;
    if (at == v.size()) return true;
    // at is inside the text here, because the line above returned at its end. For "-12-gabc1234"
    // this takes '-', then 12, then checks for "-g".
    if (v[at++] != '-' || !digits(at) || v.compare(at, 2, "-g") != 0) return false;
    at += 2;
    const size_t hash = at;
    while (at < v.size() && isxdigit(static_cast<unsigned char>(v[at]))) ++at;
    // At least seven hex digits, then the end or "-dirty". "gab" has only two, and in "gabc1234-"
    // the lone '-' is left over.
    return at - hash >= 7 && (at == v.size() || v.compare(at, std::string::npos, "-dirty") == 0);
}

}  // namespace

TEST(run_errors, version_names_the_program_and_its_version) {
    for (const char* good :
         {"1.0.0", "1.0.0-dirty", "1.0.0-12-gabc1234", "2.10.3-1-g0123456789-dirty"}) {
        EXPECT_TRUE(is_version(good)) << good;
    }
    for (const char* bad :
         {"", "1.0", "1.0.0-", "1.0.0-12-gab", "1.0.0-x-gabc1234", "1.0.0-12-gabc1234-"}) {
        EXPECT_FALSE(is_version(bad)) << bad;
    }
    const run_result r = run("", "--version");
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with "demo ".
    ASSERT_EQ(r.output.rfind("demo ", 0), 0u) << r.output;
    ASSERT_EQ(r.output.back(), '\n') << r.output;
    // Takes off the 5 characters of "demo " and the final newline, 6 in all: "demo 1.0.0\n" is 11
    // long and leaves 5, "1.0.0". The two checks above ensure the output has at least 6, so the
    // subtraction cannot wrap around.
    EXPECT_TRUE(is_version(r.output.substr(5, r.output.size() - 6))) << r.output;
    EXPECT_EQ(r.errors, "");
}
