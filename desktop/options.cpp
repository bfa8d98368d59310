/*
 * Parses the command line and writes the help text, both from the same option table.
 * parse_command_line makes getopt_long's list from the table, take stores each value as it is met,
 * and checked looks at the combination once the scan is over. The first error stops the parse and
 * is left as text in the result, for the caller to test before using anything else. The help
 * functions put a left column before each description and leave the padding and line breaks to
 * wrapped.
 */
#include "desktop/options.h"

#include <errno.h>
#include <getopt.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "desktop/files/quoted.h"
#include "desktop/headless/script.h"
#include "desktop/usage.h"
#include "machine/virtual/key_words.h"

// The help row must stay last, since -h is resolved to the last row. The third column names the
// front-end an option belongs to, null when it suits any; a null value name means the option takes
// no value. Each option that stores something needs its branch in take.
const std::vector<option_row> option_table = {
    {"scale", "N", "window",
     "window scale, a whole factor from 1 to 16 (default 3, less if the screen is smaller): "
     "960 x 720 at 3"},
    {"no-aspect", nullptr, "window",
     "square pixels (16:10) instead of the 4:3 of a monitor of the time"},
    {"fullscreen", nullptr, "window", "start in fullscreen; Alt+Enter or F11 toggles it"},
    {"capture-dir", "DIR", "window",
     "where Ctrl+F5 saves NAME_NNN.png (320 x 200 indexed) and Shift+Ctrl+F5 starts and stops "
     "NAME_NNN.gif (default: this folder); a writable folder"},
    {"record", "FILE.gif", nullptr,
     "record what the display shows (every frame, and the text screen), with its true duration, "
     "as a GIF; finished when the program ends"},
    {"headless", nullptr, nullptr,
     "run without a window on a virtual clock, as fast as the host allows"},
    {"script", "FILE", "headless",
     "headless input, one event a line (at most 1 MiB, lines of at most 1,024 characters, ending "
     "in LF, CR LF or CR); # starts a comment; the events are below"},
    {"trace", "FILE", nullptr,
     "write one line per machine event, machine time in microseconds first: mode 13, mode 03, "
     "show, key 2064, wait 65535, exit 0"},
    {"version", nullptr, nullptr, "show the program's name and version"},
    {"help", nullptr, nullptr, "show this text"},
};

namespace {

constexpr size_t help_width = 94;

// text in lines of at most help_width, each after indent spaces; the first line goes on after
// a left column of first_used characters when it fits there.
std::string wrapped(const std::string& text, size_t indent, size_t first_used) {
    // A left column that runs long is followed by two spaces, then the text.
    size_t at = first_used + 2 > indent ? first_used + 2 : indent;
    // Pads from the end of the left column to where the text starts: a column of 14 with an indent
    // of 19 gets 5 spaces, one of 20 gets 2 and its text starts at 22.
    std::string out(at - first_used, ' '), line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // A word too long for any line is still placed on one, as a break is made only when the
        // line already holds something.
        if (!line.empty() && at + line.size() + 1 + word.size() > help_width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
            // The left column takes room on the first line alone; later lines start at the indent.
            at = indent;
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line + "\n";
}

std::string spelled(const option_row& o) {
    std::string s = std::string("--") + o.name;
    if (o.value) s += std::string(" ") + o.value;
    return o.name == std::string("help") ? "-h, " + s : s;
}

std::string needs_value(const std::string& option) { return option + " needs a value"; }

// Sets the option's value; an error message, or empty.
std::string take(const option_row& o, const char* value, command_line& line) {
    const std::string name = std::string("--") + o.name;
    // Catches an empty value such as --trace= before any branch uses it.
    if (o.value && !*value) return needs_value(name);
    if (o.name == std::string("scale")) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it, so an earlier failure would make a
        // good number look bad.
        errno = 0;
        const long s = strtol(value, &end, 10);
        // *end refuses what follows the digits: 3x and 2.5 both fail, as do 0 and 17 by the range.
        if (*end || errno || s < 1 || s > 16) {
            return "--scale needs a whole factor 1..16, not " + quoted_word(value);
        }
        line.window.scale = static_cast<int>(s);
    } else if (o.name == std::string("no-aspect")) {
        line.window.aspect = false;
    } else if (o.name == std::string("fullscreen")) {
        line.window.fullscreen = true;
    } else if (o.name == std::string("capture-dir")) {
        line.window.capture_dir = value;
    } else if (o.name == std::string("record")) {
        const std::string path = value;
        // Five characters leave at least one before the ending, so .gif alone is refused.
        if (path.size() < 5 || path.compare(path.size() - 4, 4, ".gif") != 0) {
            return "--record writes FILE.gif, not " + quoted_word(path);
        }
        line.window.record_path = value;
    } else if (o.name == std::string("script")) {
        line.script = value;
    } else if (o.name == std::string("trace")) {
        line.trace = value;
    } else if (o.name == std::string("version")) {
        line.version = true;
    } else if (o.name == std::string("help")) {
        line.help = true;
    }
    // headless has no branch and stores nothing here; parse_command_line compares its name with
    // the front-end table instead.
    return "";
}

const front_end_row* front_end_named(const char* name) {
    for (const front_end_row& f : front_end_table) {
        if (name == std::string(f.name)) return &f;
    }
    return nullptr;
}

// given: the options on the command line, in order.
std::string checked(const command_line& line, int argc, char** argv,
                    const std::vector<const option_row*>& given) {
    // getopt_long leaves the words that are not options from optind on, and the first of them is
    // reported.
    if (optind < argc) return "unexpected argument " + quoted_word(argv[optind]);
    // Needs line.front_end to be set, even when no option chose one.
    const front_end_row& chosen = *line.front_end;
    const auto is_given = [&](const char* name) {
        return std::ranges::any_of(
            given, [&](const option_row* o) { return o->name == std::string(name); });
    };
    if (chosen.needs && !is_given(chosen.needs)) {
        // The search result is used without a test, so the name in needs has to be a row of
        // option_table, and one with a value.
        const option_row& needed =
            *std::find_if(option_table.begin(), option_table.end(),
                          [&](const option_row& o) { return o.name == std::string(chosen.needs); });
        return std::string(chosen.called) + " needs --" + needed.name + " " + needed.value;
    }
    // The last option given that is another front-end's.
    for (auto o = given.rbegin(); o != given.rend(); ++o) {
        const front_end_row* owner = (*o)->front_end ? front_end_named((*o)->front_end) : nullptr;
        if (!owner || owner == &chosen) continue;
        const std::string name = std::string("--") + (*o)->name;
        // A front-end chosen by an option can still be asked for, so the message says what the
        // option runs with; one without such an option can only be contrasted with the front-end
        // chosen.
        if (owner->option) return name + " runs only with " + owner->called;
        return name + " is for " + owner->called + ", not " + chosen.called;
    }
    return "";
}

}  // namespace

// getopt keeps its state in globals and may reorder argv, so parses cannot overlap, and the words
// may stand in another order afterwards.
command_line parse_command_line(int argc, char** argv) {
    std::vector<option> long_options;
    long_options.reserve(option_table.size() + 1);
    for (const option_row& o : option_table) {
        // A null flag and a value of 0 make getopt_long return 0 for each long option; the row is
        // then known by index, which is why this list keeps the table's order.
        long_options.push_back({o.name, o.value ? required_argument : no_argument, nullptr, 0});
    }
    // getopt_long finds the end of the list by this all-zero entry.
    long_options.push_back({nullptr, 0, nullptr, 0});
    command_line line;
    std::vector<const option_row*> given;
    opterr = 0;  // the messages are ours
    optind = 0;  // a fresh scan, also for a second parse in tests
    int index = -1;
    // The leading colon in ":h" makes a missing value come back as ':' and not as '?', so the two
    // get different messages.
    for (int c; (c = getopt_long(argc, argv, ":h", long_options.data(), &index)) != -1;
         index = -1) {
        // getopt_long has stepped past the option by now, so the word is the one before optind. It
        // is quoted whole when optopt is 0, as for an unknown long option.
        const std::string word = argv[optind - 1];
        if (c == ':') {
            line.error = needs_value(word.substr(0, word.find('=')));
        } else if (c == '?') {
            // In a cluster such as -xy, the option is the letter getopt stopped at.
            line.error = "unknown option " +
                         quoted_word(optopt ? std::string("-") + static_cast<char>(optopt) : word);
        } else {
            const option_row& o = c == 'h' ? option_table.back() : option_table[index];
            // optarg is null for an option without a value; take gets an empty string instead,
            // which it can read without a null test.
            line.error = take(o, optarg ? optarg : "", line);
            given.push_back(&o);
            // When several options each choose a front-end, the last one wins.
            for (const front_end_row& f : front_end_table) {
                if (f.option && o.name == std::string(f.option)) line.front_end = &f;
            }
        }
        // Help and version return before checked runs, so they work beside options that do not fit
        // together; a mistake earlier on the line is still reported first.
        if (!line.error.empty() || line.help || line.version) return line;
    }
    line.error = checked(line, argc, argv, given);
    return line;
}

// Tells whether the option applies to the chosen front-end, not whether it was given; a name not
// in the table gives false.
bool takes_option(const command_line& line, const std::string& name) {
    for (const option_row& o : option_table) {
        if (o.name == name) return !o.front_end || o.front_end == std::string(line.front_end->name);
    }
    return false;
}

std::string keys_help(const std::vector<program_key>& keys) {
    if (keys.empty()) return "";
    size_t widest = 0;
    for (const program_key& k : keys) widest = std::max(widest, strlen(k.keys));
    std::string help = "Keys:\n";
    for (const program_key& k : keys) {
        const std::string left = "  " + std::string(k.keys);
        // The 4 is the two spaces before a key and at least two after it: with a widest name of 6,
        // the descriptions start at column 10.
        help += left + wrapped(k.does, widest + 4, left.size());
    }
    return help;
}

std::string help_text(const std::string& program, const std::string& about) {
    // "  TIME numlock on|off" is 21 characters, so with two spaces the events line up at 23. The
    // longest options, such as "  --record FILE.gif" with 19, overrun their column and start their
    // text at 21.
    constexpr size_t column = 19, event_column = 23;
    std::string help;
    for (const front_end_row& f : front_end_table) {
        // Later lines begin with seven spaces, the length of "usage: ", so the program names line
        // up.
        help += (help.empty() ? "usage: " : "       ") + program + " " + f.usage + "\n";
    }
    help += "\n" + about + "\n\n";
    for (const front_end_row& f : front_end_table) {
        // 14 is the length of "  (no options)" and has to change with it. A front-end that no
        // option chooses must have a help text, as it is used without a test.
        if (!f.option) help += "  (no options)" + wrapped(f.help, column, 14);
    }
    for (const option_row& o : option_table) {
        const std::string left = "  " + spelled(o);
        help += left + wrapped(o.help, column, left.size());
    }
    help += "\nScript events, one a line:\n";
    for (const script_event_kind& e : script_event_kinds) {
        const std::string left = "  TIME " + std::string(e.name) + " " + e.argument;
        help += left + wrapped(e.help, event_column, left.size());
    }
    // With nothing to its left, the text becomes a paragraph indented by two spaces.
    help += wrapped(script_times, 2, 0);
    std::string names;
    for (const std::string& name : key_names()) names += (names.empty() ? "" : " ") + name;
    help += "\nKey names besides the printable characters:\n" + wrapped(names, 2, 0);
    help += "\n" + std::string(option_values) + "\n";
    help += "\nFiles it writes:\n";
    for (const usage_row& file : written_files(program)) {
        const std::string left = "  " + file.left;
        help += left + wrapped(file.text, column, left.size());
    }
    help += "\nExit status:\n";
    for (const usage_row& status : exit_statuses) {
        const std::string left = "  " + status.left;
        help += left + wrapped(status.text, 10, left.size());
    }
    return help;
}
