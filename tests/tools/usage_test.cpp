// The tools' arguments: each refuses what it does not take with one line and status 2, before it
// installs, builds or runs anything; --help says what a tool does.
#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/files/work_folder.h"

TEST(tools, arguments_they_do_not_take_are_refused_before_anything_runs) {
    const std::string fuzz_usage =
        "(usage: tools/fuzz-script [SECONDS], SECONDS a whole number from 1 (60 by default))\n";
    const struct {
        std::string command;
        int status;
        std::string error;         // stderr, whole
        std::string output_start;  // the start of stdout
    } cases[] = {
        {"fuzz-script abc", 2, "fuzz-script: not a time limit: 'abc' " + fuzz_usage, ""},
        {"fuzz-script 0", 2, "fuzz-script: not a time limit: '0' " + fuzz_usage, ""},
        {"fuzz-script -5", 2, "fuzz-script: not a time limit: '-5' " + fuzz_usage, ""},
        {"fuzz-script ''", 2, "fuzz-script: not a time limit: '' " + fuzz_usage, ""},
        {"fuzz-script 10 20", 2, "fuzz-script: not a time limit: '10 20' " + fuzz_usage, ""},
        {"run-tests --help", 0, "", "usage: tools/run-tests\nBuilds everything"},
        {"run-tests -h", 0, "", "usage: tools/run-tests\n"},
        {"run-tests --frobnicate", 2,
         "run-tests: unknown argument '--frobnicate' (see tools/run-tests --help)\n", ""},
        {"run-tests all", 2, "run-tests: unknown argument 'all' (see tools/run-tests --help)\n",
         ""},
        // DOSBox with no X display would draw the demo as text on the terminal, QEMU says
        // several lines of its own.
        {"run-demo --dos", 2,
         "run-demo: --dos needs a display for DOSBox's window, and DISPLAY is not set\n", ""},
        {"run-demo --boot", 2,
         "run-demo: --boot needs a display for QEMU's window, and DISPLAY is not set\n", ""},
        {"run-demo --uefi", 2,
         "run-demo: --uefi needs a display for QEMU's window, and DISPLAY is not set\n", ""},
    };
    for (const auto& c : cases) {
        work_folder work;
        const int status = work.shell("env -u DISPLAY " PROJECT_SOURCE_DIR "/tools/" + c.command +
                                      " >out.txt 2>errors.txt </dev/null");
        EXPECT_EQ(status, c.status) << c.command;
        EXPECT_EQ(slurp(work.dir() / "errors.txt"), c.error) << c.command;
        EXPECT_TRUE(slurp(work.dir() / "out.txt").starts_with(c.output_start)) << c.command;
    }
}
