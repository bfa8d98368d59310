/*
 * Checks the help text and the command-line parser against the same option table, then the
 * parser's refusals and its choice of front-end. Each case goes through parsed, which builds an
 * argument vector as main would receive it. An empty error in the result means the line was
 * accepted; otherwise the exact message is compared, without the program name.
 */
#include "desktop/options.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/headless/script.h"
#include "machine/virtual/key_words.h"

namespace {

// The words are taken by value because argv needs writable characters. The program name is
// inserted before any pointer is taken, since growing the vector would invalidate them. The
// closing null is not counted in argc. Both vectors end with this call, so a pointer kept into
// them would dangle.
command_line parsed(std::vector<std::string> words) {
    words.insert(words.begin(), "demo");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(words.size()), argv.data());
}

}  // namespace

// --help is written from the tables the parsers read: nothing they take is left out.
TEST(help, names_every_option_event_and_key_name) {
    const std::string help = help_text("demo", "About it.");
    for (const option_row& o : option_table) {
        std::string spelled = std::string("--") + o.name;
        if (o.value) spelled += std::string(" ") + o.value;
        EXPECT_NE(help.find(" " + spelled + " "), std::string::npos) << spelled;
        // Only "unknown option" counts as failure here: "--scale N" is cut to "--scale" and given
        // "x.gif", which may be refused as a factor but still shows that the name is recognised.
        // An option without a value gets --headless as its second word.
        EXPECT_TRUE(o.name == std::string("help") ||
                    parsed({spelled.substr(0, spelled.find(' ')), o.value ? "x.gif" : "--headless"})
                            .error.find("unknown option") == std::string::npos)
            << spelled << " is one the parser takes";
    }
    for (const script_event_kind& e : script_event_kinds) {
        const std::string line = std::string("TIME ") + e.name + " " + e.argument;
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
    // Key names are looked up as whole words, because a short name such as "a" would be found
    // inside almost any text.
    std::set<std::string> words;
    std::istringstream split(help);
    for (std::string word; split >> word;) words.insert(word);
    for (const std::string& name : key_names()) {
        EXPECT_TRUE(words.contains(name)) << name;
        EXPECT_TRUE(look_up_key(name).known) << name;
    }
    for (const char* line : {"numlock", "kp5", "kpenter", "124", "128 + N"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
    size_t widest = 0;
    for (size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1) {
        widest = std::max(widest, end - at);
    }
    EXPECT_LE(widest, 100u) << "lines fit a terminal";
}

TEST(command_line, refusals_name_the_option) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"-xy"}, "unknown option '-x'"},
        {{"--frobnicate=1"}, "unknown option '--frobnicate=1'"},
        {{"--trace="}, "--trace needs a value"},
        {{"--capture-dir="}, "--capture-dir needs a value"},
        {{"--headless", "--script="}, "--script needs a value"},
        {{"--record", ""}, "--record needs a value"},
        {{"--record", "x.png"}, "--record writes FILE.gif, not 'x.png'"},
        {{"--scale=17"}, "--scale needs a whole factor 1..16, not '17'"},
        {{"--headless", "--script", "s.txt", "--no-aspect"},
         "--no-aspect is for the window, not --headless"},
        {{"--headless", "--script=s.txt", "--trace=t.txt", "--record=r.gif"}, ""},
        {{"-h", "--frobnicate"}, ""},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--script", "s.txt"}, "--script runs only with --headless"},
        {{"--script", "s.txt", "--scale", "2"}, "--script runs only with --headless"},
        {{"--scale", "2", "--headless", "--script", "s.txt"},
         "--scale is for the window, not --headless"},
    };
    // Options are judged together, not as they are met: "--scale 2" ahead of --headless is still
    // refused as a window option. "-xy" is named only by its first letter, while "--frobnicate=1"
    // is quoted whole, and "-h" hides the unknown option after it.
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.words).error, c.error) << c.words[0];
    }
}

// The front-end is chosen from the table: the default without its option, else the one named.
TEST(command_line, chooses_a_front_end_from_the_table) {
    const struct {
        std::vector<std::string> words;
        std::string front_end;
        std::vector<std::string> taken, refused;
    } cases[] = {
        {{}, "window", {"scale", "capture-dir", "trace", "record"}, {"script"}},
        {{"--scale", "2", "--trace", "t"}, "window", {"fullscreen"}, {"script"}},
        {{"--headless", "--script", "s.txt"},
         "headless",
         {"script", "trace", "record"},
         {"scale", "capture-dir"}},
    };
    for (const auto& c : cases) {
        const command_line line = parsed(c.words);
        // Stops at a refused line before front_end is dereferenced.
        ASSERT_EQ(line.error, "");
        EXPECT_EQ(line.front_end->name, c.front_end);
        // takes_option tells what the chosen front-end accepts, not what was typed: the empty
        // command line still takes "scale".
        for (const std::string& o : c.taken) EXPECT_TRUE(takes_option(line, o)) << o;
        for (const std::string& o : c.refused) EXPECT_FALSE(takes_option(line, o)) << o;
    }
    // A null option marks the front-end that no option has to name.
    EXPECT_EQ(front_end_table.front().option, nullptr) << "the first is the default";
}
