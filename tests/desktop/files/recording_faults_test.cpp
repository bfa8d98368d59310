// Recordings under faults: a folder, a full disk, a program that stays in text mode, a frame
// longer than a GIF frame's delay holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/files/gif_recording.h"
#include "desktop/files/png_file.h"
#include "tests/desktop/files/work_folder.h"

// Recordings: refused at start when they cannot be written, never left half-written on a full
// disk, and holding what the display shows in either mode, however long a frame lasts.
TEST(recording_faults, recordings_are_whole_or_absent) {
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
        EXPECT_EQ(frames[0].image.width, 720);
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
