// The fixture of the whole-run tests: build/demo (or textkit) run headless in a folder of its
// own, with its status, trace, messages and output read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/files/png_file.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/ticks.h"
#include "tests/frames.h"
#include "tests/read_file.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

struct trace_line {
    long long us;
    std::string event;
};

struct run_result {
    int status = -1;
    std::vector<trace_line> trace;
    std::string errors;
    std::string output;
    temp_folder folder{"demo-run"};
    fs::path dir = folder.path();

    std::vector<long long> times_of(const std::string& event) const {
        std::vector<long long> times;
        for (const auto& l : trace) {
            if (l.event == event) times.push_back(l.us);
        }
        return times;
    }
    indexed_image shot(const std::string& name) const {
        indexed_image image;
        EXPECT_TRUE(read_png((dir / name).string(), image)) << name;
        return image;
    }
};

// Runs build/demo (or another program) with the given arguments in a fresh folder holding
// script.txt, after the shell commands in before; standard output goes to out.txt.
inline run_result run(const std::string& script,
                      const std::string& args = "--headless --script script.txt --trace trace.txt",
                      const char* binary = DEMO_BINARY, const std::string& before = "") {
    run_result r;
    std::ofstream(r.dir / "script.txt", std::ios::binary) << script;
    const std::string command = "cd " + r.dir.string() + " || exit 99; " +
                                (before.empty() ? "" : before + "; ") + binary + " " + args +
                                " >out.txt 2>errors.txt";
    const int raw = system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.errors = slurp(r.dir / "errors.txt");
    r.output = slurp(r.dir / "out.txt");
    std::istringstream lines(slurp(r.dir / "trace.txt"));
    for (std::string line; std::getline(lines, line);) {
        trace_line t;
        std::istringstream words(line);
        words >> t.us;
        std::getline(words >> std::ws, t.event);
        r.trace.push_back(t);
    }
    return r;
}

// The retrace of frame k begins at line 412 of that frame.
inline long long retrace_us(long long frame) {
    return (frame * ticks_per_frame + retrace_first_line * ticks_per_line) / ticks_per_us;
}

inline void expect_frame(const indexed_image& shot, uint8_t background, long x, long y) {
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    const auto diff = first_difference(expected_frame(background, x, y), shot.pixels.data());
    EXPECT_EQ(diff, std::make_pair(-1, -1))
        << "frame differs from background " << int(background) << ", sprite (" << x << ", " << y
        << ") at (column, row)";
}
