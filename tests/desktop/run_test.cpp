// Whole runs of the desktop program, headless, through its script interface.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/gif_recording.h"
#include "desktop/png_file.h"
#include "machine/virtual/picture.h"
#include "machine/virtual/ticks.h"
#include "tests/frames.h"
#include "tests/temp_folder.h"

namespace {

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

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs build/demo (or another program) with the given arguments in a fresh folder holding
// script.txt, after the shell commands in before; standard output goes to out.txt.
run_result run(const std::string& script,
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
long long retrace_us(long long frame) {
    return (frame * ticks_per_frame + retrace_first_line * ticks_per_line) / ticks_per_us;
}

void expect_frame(const indexed_image& shot, uint8_t background, long x, long y) {
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    const auto diff = first_difference(expected_frame(background, x, y), shot.pixels.data());
    EXPECT_EQ(diff, std::make_pair(-1, -1))
        << "frame differs from background " << int(background) << ", sprite (" << x << ", " << y
        << ") at (column, row)";
}

}  // namespace

TEST(run, idle_frames_and_pace) {
    const run_result r = run("100 shot a.png\n1000 shot b.png\n");
    EXPECT_EQ(r.status, 124) << "switched off 1 s after the last event";
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.front().us, 0);
    EXPECT_EQ(r.trace.front().event, "mode 13");
    // One pass is five frames: each frame is shown at the start of every fifth retrace.
    const auto shows = r.times_of("show");
    ASSERT_EQ(shows.size(), 28u) << "passes in 2 s of machine time";
    for (size_t k = 0; k < shows.size(); ++k) EXPECT_EQ(shows[k], retrace_us(5 * k)) << k;
    const auto waits = r.times_of("wait 65535");
    EXPECT_EQ(waits, shows) << "each pass waits 65,535 us right after showing its frame";
    EXPECT_TRUE(r.times_of("key").empty());
    expect_frame(r.shot("a.png"), 0, 10, 10);
    expect_frame(r.shot("b.png"), 0, 10, 10);
    const indexed_image a = r.shot("a.png");
    EXPECT_EQ(a.colors[4].r, 0x2A) << "the PNG carries the default palette";
    EXPECT_EQ(a.colors[15].b, 0x3F);
}

TEST(run, keys_move_and_recolour_the_next_frame) {
    // Keys one pass apart, each frame shot in the middle of the pass that shows it.
    const struct {
        const char* keys;
        uint8_t background;
        long x, y;
    } cases[] = {
        {"d", 0, 11, 10},
        {"a", 0, 9, 10},
        {"w", 0, 10, 9},
        {"x", 0, 10, 11},
        {"c", 1, 10, 10},
        {"ccc", 3, 10, 10},
        {"dddx", 0, 13, 11},
        {"aaaaaaaaaaa", 0, -1, 10},  // the first column one row up at the right edge
        {"wwwwwwwwwww", 0, 10, -1},  // the top row leaves the frame
        {"D", 0, 10, 10},
    };
    for (const auto& c : cases) {
        std::string script;
        long at = 150;
        for (const char* k = c.keys; *k; ++k, at += 100) {
            script += std::to_string(at) + " key " + *k + "\n";
        }
        script += std::to_string(at + 50) + " shot end.png\n";
        const run_result r = run(script);
        EXPECT_EQ(r.status, 124) << c.keys;
        expect_frame(r.shot("end.png"), c.background, c.x, c.y);
    }
}

TEST(run, the_newest_key_of_a_pass_wins) {
    // All keys land within one pass: only the last one acts, the others are read and lost.
    const run_result r =
        run("100 key d\n101 key d\n102 key a\n250 shot one.png\n"
            "300 key b\n301 key d\n450 shot two.png\n");
    EXPECT_EQ(r.status, 124) << "the b was followed by a d, so the demo goes on";
    expect_frame(r.shot("one.png"), 0, 9, 10);
    expect_frame(r.shot("two.png"), 0, 10, 10);
    EXPECT_EQ(r.times_of("key 2064").size(), 3u);
    EXPECT_EQ(r.times_of("key 1E61").size(), 1u);
    EXPECT_EQ(r.times_of("key 3062").size(), 1u);
    // Keys are taken once a pass, as its wait ends.
    const auto waits = r.times_of("wait 65535");
    for (const auto& l : r.trace) {
        if (l.event.rfind("key ", 0) != 0) continue;
        EXPECT_NE(std::find(waits.begin(), waits.end(), l.us - 65535), waits.end()) << l.us;
    }
}

TEST(run, a_flood_of_keys_in_one_pass_keeps_the_fifteenth) {
    // Twenty keys within one pass: the BIOS buffer holds fifteen and drops the rest, so the
    // fifteenth ("a") is the newest the loop sees and the five "c" after it never arrive.
    std::string script;
    for (int i = 0; i < 20; ++i) {
        script += std::to_string(100 + i) + " key " + (i < 14 ? "d" : i == 14 ? "a" : "c") + "\n";
    }
    script += "300 shot end.png\n";
    const run_result r = run(script);
    expect_frame(r.shot("end.png"), 0, 9, 10);
    EXPECT_EQ(r.times_of("key 2064").size(), 14u);
    EXPECT_EQ(r.times_of("key 1E61").size(), 1u);
    EXPECT_TRUE(r.times_of("key 2E63").empty());
}

TEST(run, b_returns_to_text_mode_and_exits_0) {
    const run_result r = run("100 key c\n200 key d\n300 key b\n");
    EXPECT_EQ(r.status, 0);
    ASSERT_GE(r.trace.size(), 3u);
    const size_t n = r.trace.size();
    EXPECT_EQ(r.trace[n - 3].event, "key 3062");
    EXPECT_EQ(r.trace[n - 2].event, "mode 03") << "no frame after the b";
    EXPECT_EQ(r.trace[n - 1].event, "exit 0");
    EXPECT_EQ(r.trace[n - 1].us, r.trace[n - 3].us);
    EXPECT_EQ(r.errors, "");
}

TEST(run, after_the_end_shots_show_the_screen_as_left_and_keys_are_refused) {
    // The "b" acts at the key sample of the second pass (150 ms); the program ends there. A
    // shot before the first frame shows mode 13h as the mode set left it: cleared to 0. Shots
    // after the end show the blank text screen; a key after the end is named and not pressed.
    const run_result r =
        run("0 shot first.png\n100 key b\n200 shot after.png\n300 key d\n400 shot later.png\n");
    EXPECT_EQ(r.status, 0);
    const indexed_image first = r.shot("first.png");
    ASSERT_EQ(first.width, 320);
    EXPECT_EQ(std::count(first.pixels.begin(), first.pixels.end(), 0), 64000);
    for (const char* name : {"after.png", "later.png"}) {
        const indexed_image after = r.shot(name);
        ASSERT_EQ(after.width, 640);
        ASSERT_EQ(after.height, 400);
        // Only the cursor, at the top-left cell, may show.
        for (size_t i = 0; i < after.pixels.size(); ++i) {
            if (i / 640 >= 16 || i % 640 >= 8) {
                ASSERT_EQ(after.pixels[i], 0) << name << " " << i;
            }
        }
    }
    EXPECT_EQ(r.trace.back().us, retrace_us(5) + 65535);
    EXPECT_EQ(r.trace.back().event, "exit 0");
    EXPECT_EQ(r.errors, "demo: script.txt:4: the program has ended; the key is not pressed\n");
}

TEST(textkit, takes_the_same_options_as_the_demo) {
    const struct {
        const char* args;
        int status;
        const char* error;
    } cases[] = {
        {"--frobnicate", 2, "textkit: unknown option '--frobnicate' (see textkit --help)\n"},
        {"--headless --script=script.txt --scale=2", 2,
         "textkit: --scale is for the window, not --headless (see textkit --help)\n"},
        {"--headless --script=script.txt", 0, ""},
        {"-h", 0, ""},
    };
    for (const auto& c : cases) {
        const run_result r = run("", c.args, TEXTKIT_BINARY);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.errors, c.error) << c.args;
    }
}

TEST(textkit, writes_its_lines_and_leaves_the_star_at_the_cursor) {
    const run_result r =
        run("0 shot end.png\n", "--headless --script script.txt --trace trace.txt", TEXTKIT_BINARY);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "\r\ntext kit\r\nline\r\n");
    EXPECT_EQ(r.errors, "");
    ASSERT_EQ(r.trace.size(), 1u);
    EXPECT_EQ(r.trace[0].event, "exit 0") << "no mode set: the text mode DOS left";
    // The screen: an empty line, the two lines, and "*" at the start of the fourth row.
    const indexed_image end = r.shot("end.png");
    ASSERT_EQ(end.width, 640);
    auto lit_cells = [&](int row) {
        std::string cells;
        for (int column = 0; column < 80; ++column) {
            bool lit = false;
            for (int y = 0; y < 12; ++y) {  // above the cursor lines
                for (int x = 0; x < 8; ++x)
                    lit |= end.pixels[(row * 16 + y) * 640 + column * 8 + x];
            }
            cells += lit ? '#' : '.';
        }
        return cells.substr(0, cells.find_last_of('#') + 1);
    };
    EXPECT_EQ(lit_cells(0), "");
    EXPECT_EQ(lit_cells(1), "####.###") << "text kit";
    EXPECT_EQ(lit_cells(2), "####") << "line";
    EXPECT_EQ(lit_cells(3), "#") << "*";
    for (int row = 4; row < 25; ++row) EXPECT_EQ(lit_cells(row), "") << row;
    // The cursor stands after the "*", at time 0 in its visible phase.
    EXPECT_EQ(end.pixels[(3 * 16 + 13) * 640 + 8 + 3], 7);
}

TEST(run, bad_options_and_scripts_run_nothing) {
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
TEST(run, bad_input_and_failing_files_have_clear_statuses) {
    const std::string run_b = "100 key b\n";
    const std::string headless = "--headless --script script.txt";
    const struct {
        const char* what;
        std::string script;
        std::string args;
        int status;
        std::string error;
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
        if (c.status == 2) {
            const std::string kept = c.before.empty() ? "" : "keep\n";
            EXPECT_EQ(fs::exists(r.dir / "trace.txt") ? slurp(r.dir / "trace.txt") : "", kept)
                << c.what << ": the run did not start";
        }
        if (c.status == 0) {
            ASSERT_FALSE(r.trace.empty()) << c.what;
            EXPECT_EQ(r.trace.back().event, "exit 0") << c.what;
        }
    }
}

TEST(run, a_shot_that_fails_half_way_leaves_no_file) {
    // Files are limited to 512 bytes (and the signal that limit sends is ignored), so the PNG
    // write fails part of the way through; the picture that was there stays.
    const run_result r = run("100 shot x.png\n", "--headless --script script.txt", DEMO_BINARY,
                             "echo old >x.png; ulimit -f 1; trap '' XFSZ");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.errors, "demo: cannot write 'x.png': File too large\n");
    EXPECT_EQ(slurp(r.dir / "x.png"), "old\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(r.dir)) ++files;
    EXPECT_EQ(files, 4u) << "script.txt, x.png, out.txt, errors.txt: no temporary file left";
}

TEST(run, a_stop_signal_ends_the_run_with_128_plus_n_on_a_whole_trace_line) {
    for (const char* signal : {"INT", "TERM"}) {
        // A run of hours of machine time; the signal comes once the trace has begun.
        const run_result r = run("86400000 key b\n",
                                 "--headless --script script.txt --trace trace.txt"
                                 " 2>run_errors.txt & pid=$!;"
                                 " until ls trace.txt.* >/dev/null 2>&1; do sleep 0.01; done;"
                                 " kill -" +
                                     std::string(signal) + " $pid; wait $pid",
                                 // A shell starts a background run with SIGINT ignored.
                                 "env --default-signal=INT " DEMO_BINARY);
        EXPECT_EQ(r.status, std::string(signal) == "INT" ? 130 : 143) << signal;
        const std::string trace = slurp(r.dir / "trace.txt");
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), '\n') << signal << ": the trace ends mid-line";
        EXPECT_EQ(slurp(r.dir / "run_errors.txt"), "") << signal;
    }
}

TEST(run, a_shot_that_cannot_be_written_is_an_error) {
    const run_result r = run("100 shot no/such/folder/x.png\n");
    EXPECT_EQ(r.status, 2) << "refused before the run";
    EXPECT_EQ(r.errors,
              "demo: script.txt:1: shot 'no/such/folder/x.png': No such file or directory\n");
}

TEST(run, help_documents_the_interface) {
    const run_result r = run("", "--help");
    EXPECT_EQ(r.status, 0);
    const std::string& help = r.output;
    for (const char* word :
         {"--headless", "--script", "--trace", "--scale", "key NAME", "shot FILE.png", "124"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

TEST(run, a_held_key_repeats_as_a_pc_keyboard_does) {
    // d held from 100 ms to 1000 ms: the press, then five repeats, at 600 ms and every 91.7 ms
    // after (691.7, 783.5, 875.2, 967.0), each read by the next pass's key sample.
    const run_result r = run("100 down d\n1000 up d\n1100 shot end.png\n");
    EXPECT_EQ(r.times_of("key 2064").size(), 6u);
    expect_frame(r.shot("end.png"), 0, 16, 10);
    // Released just before its first repeat, a key gives only its press; holding another key
    // stops the first one's repeats.
    const run_result short_hold =
        run("100 down d\n599 up d\n700 down x\n1250 up x\n1400 shot end.png\n");
    EXPECT_EQ(short_hold.times_of("key 2064").size(), 1u);
    EXPECT_EQ(short_hold.times_of("key 2D78").size(), 2u);
    expect_frame(short_hold.shot("end.png"), 0, 11, 12);
}

TEST(run, a_recording_holds_every_frame_shown_with_its_duration) {
    const run_result r = run("100 key d\n200 key c\n300 shot a.png\n400 key b\n",
                             "--headless --script script.txt --trace trace.txt --record run.gif");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    std::vector<gif_frame> frames;
    ASSERT_TRUE(read_gif((r.dir / "run.gif").string(), frames));
    const auto shows = r.times_of("show");
    ASSERT_EQ(frames.size(), shows.size() + 1)
        << "one GIF frame a frame shown, then the text screen the b leaves";
    // Each frame lasts until the next is shown, the last until the end; in hundredths of a
    // second, rounded so that the delays add up to the true times.
    const long long end = r.trace.back().us;
    long long written = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const long long until = i + 1 < shows.size() ? shows[i + 1] : end;
        if (i == shows.size()) break;  // the text screen, shown from the end on
        const long long end_cs = ((until - shows[0]) + 5000) / 10000;
        EXPECT_EQ(frames[i].delay_cs, end_cs - written) << i;
        written = end_cs;
    }
    // The frame on screen at 300 ms is the shot taken then.
    size_t at_300 = 0;
    while (at_300 + 1 < shows.size() && shows[at_300 + 1] <= 300000) ++at_300;
    const indexed_image shot = r.shot("a.png");
    EXPECT_EQ(frames[at_300].image.pixels, shot.pixels);
    EXPECT_EQ(frames[at_300].image.colors[1].b, shot.colors[1].b);
    expect_frame(frames.front().image, 0, 10, 10);
    expect_frame(frames[shows.size() - 1].image, 1, 11, 10);
    EXPECT_EQ(frames.back().delay_cs, 0) << "the program ended as it showed the text screen";
}
