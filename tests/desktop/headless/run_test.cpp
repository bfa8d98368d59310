// Whole headless runs of the demo: frames, pace, keys, the end, held keys and recordings.
#include <algorithm>

#include "desktop/files/gif_recording.h"
#include "tests/desktop/headless/run_fixture.h"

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
        ASSERT_EQ(after.width, 720);
        ASSERT_EQ(after.height, 400);
        // Only the cursor, at the top-left cell, may show.
        for (size_t i = 0; i < after.pixels.size(); ++i) {
            if (i / 720 >= 16 || i % 720 >= 9) {
                ASSERT_EQ(after.pixels[i], 0) << name << " " << i;
            }
        }
    }
    EXPECT_EQ(r.trace.back().us, retrace_us(5) + 65535);
    EXPECT_EQ(r.trace.back().event, "exit 0");
    EXPECT_EQ(r.errors, "demo: script.txt:4: the program has ended; the key is not pressed\n");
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
