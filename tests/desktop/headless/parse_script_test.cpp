// The script parser: events, malformed lines, line ends and NumLock.
#include <gtest/gtest.h>

#include "desktop/headless/script.h"

TEST(parse_script, events_in_order_with_comments) {
    // Eight lines give six events, as the comment and the blank line give none. Two events share
    // the time 250.5 and keep their order in the text, so equal times are accepted.
    const parsed_script s = parse_script(
        "# a run\n"
        "\n"
        "  100 key d   # right\n"
        "100 key #\n"
        "250.5 shot out/frame.png\n"
        "250.5 key shift+right\n"
        "300 key f11\n"
        "0300.250 key $\n",
        "run.txt");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.events.size(), 6u);
    EXPECT_EQ(s.events[0].at, 100 * ticks_per_ms);
    // The low byte of a word is the character, here 0x64 for 'd'; the right arrow further down has
    // no character, so its low byte is 0.
    EXPECT_EQ(s.events[0].word, 0x2064);
    EXPECT_EQ(s.events[1].word, 0x0423) << "a lone # after key is the # key";
    EXPECT_EQ(s.events[2].what, script_event::shot);
    EXPECT_EQ(s.events[2].at, 250 * ticks_per_ms + 500 * ticks_per_us);
    EXPECT_EQ(s.events[2].file, "out/frame.png");
    EXPECT_EQ(s.events[3].word, 0x4D00);
    EXPECT_EQ(s.events[4].what, script_event::key);
    EXPECT_FALSE(s.events[4].word.has_value()) << "F11 is a key the read function never sees";
    // The fraction is read as decimal places of a millisecond: .250 is 250 us, just as .5 above is
    // 500 us. The leading zero of 0300 changes nothing.
    EXPECT_EQ(s.events[5].at, 300 * ticks_per_ms + 250 * ticks_per_us);
}

TEST(parse_script, malformed_lines_are_named) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"100 key d\n200 jump d\n",
         "s.txt:2: unknown event 'jump' (key, down, up, numlock or shot)"},
        {"100 key dd\n", "s.txt:1: unknown key 'dd'"},
        {"100 key\n",
         "s.txt:1: expected TIME key NAME, TIME down NAME, TIME up NAME or TIME shot FILE.png"},
        {"100 key d e\n",
         "s.txt:1: expected TIME key NAME, TIME down NAME, TIME up NAME or TIME shot FILE.png"},
        {"-5 key d\n", "s.txt:1: bad time '-5' (milliseconds, such as 250 or 250.5)"},
        {"1.2345 key d\n", "s.txt:1: bad time '1.2345' (milliseconds, such as 250 or 250.5)"},
        {"5. key d\n", "s.txt:1: bad time '5.' (milliseconds, such as 250 or 250.5)"},
        {"99999999999999999999999 key d\n",
         "s.txt:1: time '99999999999999999999999' is too late (at most 86400000 ms, one day)"},
        {"86400000.001 key d\n",
         "s.txt:1: time '86400000.001' is too late (at most 86400000 ms, one day)"},
        {"86400001 key d\n", "s.txt:1: time '86400001' is too late (at most 86400000 ms, one day)"},
        {"\xEF\xBB\xBF"
         "100 key d\n\xEF\xBB\xBF"
         "200 key d\n",
         "s.txt:2: bad time '\\xEF\\xBB\\xBF200' (milliseconds, such as 250 or 250.5)"},
        {"100 key \x1b[2J\n", "s.txt:1: unknown key '\\x1B[2J'"},
        {"100 key " + std::string(100, 'k') + "\n",
         "s.txt:1: unknown key '" + std::string(40, 'k') + "'..."},
        {"100 key d\n" + std::string(1025, ' ') + "\n",
         "s.txt:2: line longer than 1024 characters"},
        {"200 key d\n\n# later\n100 key a\n",
         "s.txt:4: time 100 is earlier than the event before it"},
        {"100 shot frame.gif\n", "s.txt:1: a shot is written as FILE.png"},
        {"100 shot .png\n", "s.txt:1: a shot is written as FILE.png"},
    };
    for (const auto& c : cases) {
        const parsed_script s = parse_script(c.text, "s.txt");
        EXPECT_EQ(s.error, c.error) << c.text;
        EXPECT_TRUE(s.events.empty()) << c.text;
    }
}

TEST(parse_script, lines_end_at_lf_cr_lf_or_cr_after_a_byte_order_mark) {
    for (const char* text :
         {"100 key d\n200 key a\n300 key c", "100 key d\r\n200 key a\r\n300 key c\r\n",
          "100 key d\r200 key a\r300 key c\r",
          "\xEF\xBB\xBF"
          "100 key d\r200 key a\n300 key c"}) {
        const parsed_script s = parse_script(text, "s.txt");
        EXPECT_EQ(s.error, "") << text;
        ASSERT_EQ(s.events.size(), 3u) << text;
        EXPECT_EQ(s.events[0].word, 0x2064);
        EXPECT_EQ(s.events[2].line, 3);
        EXPECT_EQ(s.events[2].word, 0x2E63);
    }
    const parsed_script last = parse_script("86400000 shot end.png\n", "s.txt");
    ASSERT_EQ(last.events.size(), 1u) << "one day is the latest time";
    EXPECT_EQ(last.events[0].at, 86400000LL * ticks_per_ms);
}

// The numlock lines change the parser's state and give no event, so six lines leave four events.
TEST(parse_script, numlock_decides_the_keypad_words_that_follow) {
    const parsed_script s = parse_script(
        "100 key kp8\n200 numlock on\n300 key kp8\n400 down shift+kp8\n500 numlock off\n"
        "600 key kp8\n",
        "s.txt");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].word, 0x4800);
    // With NumLock on, kp8 types '8' (0x38 in the low byte). Shift reverses that for one key, so
    // shift+kp8 on the next event is the plain arrow word again, the same as with NumLock off.
    EXPECT_EQ(s.events[1].word, 0x4838);
    EXPECT_EQ(s.events[2].word, 0x4800);
    EXPECT_EQ(s.events[3].word, 0x4800);
    EXPECT_EQ(parse_script("100 numlock maybe\n", "s.txt").error, "s.txt:1: numlock is on or off");
}

// key, down and up take the same names, "#" and the keypad's included.
TEST(parse_script, key_down_and_up_take_the_same_names) {
    // "#" is in the list because it also starts a comment: after each of the three event words it
    // must be taken as a key.
    for (const char* name : {"#", "d", "shift+right", "kp5", "kpenter", "f12", "ctrl+up"}) {
        for (const char* event : {"key", "down", "up"}) {
            const std::string line = std::string("100 ") + event + " " + name + "\n";
            const parsed_script s = parse_script(line, "s.txt");
            EXPECT_EQ(s.error, "") << line;
            EXPECT_EQ(s.events.size(), 1u) << line;
        }
    }
}
