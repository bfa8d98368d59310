/*
 * Turns the text of a script into a list of timed events, or into one message naming the file and
 * line of the first mistake. parse_script cuts the text into lines and words, reads the first word
 * as a time, looks the second up in the table of event kinds and lets add_event check the third
 * and append the event. Two values carry over from line to line: the latest time, which may not
 * decrease, and the NumLock state, which is used up while parsing and leaves no event of its own.
 */
#include "desktop/headless/script.h"

#include <ctype.h>
#include <string.h>

#include <iterator>
#include <sstream>

#include "machine/virtual/key_words.h"

// find_kind matches the names exactly and event_names lists them in this order. A new row also
// needs its case in add_event and a higher array size in the header.
const script_event_kind script_event_kinds[] = {
    {script_event_kind::key, "key", "NAME",
     "press a key (NAME: a printable character as itself, or one of the names below, optionally "
     "after shift+ ctrl+ or alt+; some, such as f11 or ctrl+up, deliver nothing)"},
    {script_event_kind::down, "down", "NAME",
     "the key goes down and repeats as a PC keyboard does (after 500 ms, then 10.9 a second)"},
    {script_event_kind::up, "up", "NAME", "... until it goes up"},
    {script_event_kind::numlock, "numlock", "on|off",
     "NumLock for the keypad keys after it (off at the start)"},
    {script_event_kind::shot, "shot", "FILE.png",
     "write what the display shows as an indexed PNG; after the program's end, the screen it "
     "left"},
};

namespace {

bool takes_key(const std::string& event) {
    return event == "key" || event == "down" || event == "up";
}

// Milliseconds with up to three decimals, as ticks. Empty when malformed; past the last
// allowed time it is reported as late (and no bigger number is read, so nothing overflows).
struct time_word {
    // Empty together with late false means malformed. A late time leaves this empty too, so a
    // caller has to test late first to give the right message.
    std::optional<ticks> at;
    bool late = false;
};

time_word parse_time(const std::string& word) {
    ticks whole = 0, fraction = 0;
    // -1 until a point is seen, then the number of digits after it; a second point is therefore
    // malformed.
    int decimals = -1;
    bool late = false;
    for (char c : word) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (isdigit(static_cast<unsigned char>(c))) {
            if (decimals < 0) {
                if (!late) whole = whole * 10 + (c - '0');
                // The scan goes on after the limit is passed, so 99999999999x is still reported as
                // malformed and not as late.
                late |= whole > script_last_ms;
            } else if (++decimals <= 3) {
                fraction = fraction * 10 + (c - '0');
            } else {
                // A fourth decimal is refused, not rounded: 250.1234 is malformed.
                return {};
            }
        } else {
            return {};
        }
    }
    // 250. is refused for having no digit after its point, while .5 is accepted as half a
    // millisecond.
    if (word.empty() || word == "." || decimals == 0) return {};
    // The limit itself is allowed: 86400000 and 86400000.000 pass, 86400000.5 is late.
    if (late || (whole == script_last_ms && fraction > 0)) return {{}, true};
    while (decimals > 0 && decimals < 3) fraction *= 10, ++decimals;
    // The fraction has been padded to three digits, so it counts microseconds: 250.5 gives whole
    // 250 and a fraction of 5 that became 500.
    return {whole * ticks_per_ms + fraction * ticks_per_us};
}

// The comparison of sizes is strict, so a bare ".png" with no name before it does not pass.
bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The lines of text: each ends at CR LF, LF or CR.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Blank lines are kept, since parse_script takes its line numbers from the positions
            // in this list.
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // A last line without a line end still counts; a text that does end in one gets no extra empty
    // line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The physical key a name stands for: its name without modifiers, letters in lower case.
int key_identity(const std::string& spelled) {
    // A prefix is cut only when something follows it, so shift++ becomes the + key and a lone +
    // stays as it is.
    std::string base = spelled;
    for (const char* prefix : {"shift+", "ctrl+", "alt+"}) {
        if (base.size() > strlen(prefix) && base.compare(0, strlen(prefix), prefix) == 0) {
            base = base.substr(strlen(prefix));
        }
    }
    if (base.size() == 1) base[0] = static_cast<char>(tolower(static_cast<unsigned char>(base[0])));
    // The mask keeps the number non-negative in an int. std::hash promises equal results only
    // within one run, so these numbers are for comparing, not for storing.
    return static_cast<int>(std::hash<std::string>{}(base)&0x7FFFFFFF);
}

// What one event does with its argument; an error message, or empty.
std::string add_event(const script_event_kind& kind, const std::string& argument, ticks at,
                      int line, bool& numlock, std::vector<script_event>& events) {
    switch (kind.what) {
        case script_event_kind::numlock:
            if (argument != "on" && argument != "off") return "numlock is on or off";
            // Changes the caller's flag, so it affects just the keys looked up on later lines.
            numlock = argument == "on";
            return "";
        case script_event_kind::key:
        case script_event_kind::down:
        case script_event_kind::up: {
            const key_lookup key = look_up_key(argument, numlock);
            if (!key.known) return "unknown key " + quoted_word(argument);
            const script_event::kind what = kind.what == script_event_kind::key ? script_event::key
                                            : kind.what == script_event_kind::down
                                                ? script_event::key_down
                                                : script_event::key_up;
            // A known key may have no word; its event is added all the same, and the one who plays
            // it decides what to do without a word.
            events.push_back({what, at, key.word, {}, line, key_identity(argument)});
            return "";
        }
        case script_event_kind::shot:
            if (!ends_with(argument, ".png")) return "a shot is written as FILE.png";
            events.push_back({script_event::shot, at, {}, argument, line});
            return "";
    }
    return "";
}

// Returns a pointer into the static table, or null for an unknown name; upper and lower case
// differ.
const script_event_kind* find_kind(const std::string& name) {
    for (const script_event_kind& kind : script_event_kinds) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

// Gives "key, down, up, numlock or shot", for the message about an unknown event.
std::string event_names() {
    std::string names;
    for (size_t i = 0; i < std::size(script_event_kinds); ++i) {
        names += i == 0 ? "" : i + 1 == std::size(script_event_kinds) ? " or " : ", ";
        names += script_event_kinds[i].name;
    }
    return names;
}

}  // namespace

parsed_script parse_script(const std::string& text, const std::string& file_name) {
    parsed_script result;
    // A byte-order mark, as some editors write, is no part of the first line.
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::vector<std::string> lines = split_lines(bom ? text.substr(3) : text);
    ticks last = 0;
    bool numlock = false;  // as the script has set it so far: it decides the keypad's words
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        const int number = static_cast<int>(index + 1);
        auto fail = [&](const std::string& why) {
            // Events of earlier lines are dropped, so a result with an error never carries half a
            // script.
            result.events.clear();
            result.error = escaped(file_name);
            result.error += ":" + std::to_string(number) + ": " + why;
            return result;
        };
        // The whole line is measured in bytes, with its indentation and any comment.
        if (line.size() > script_line_limit) {
            return fail("line longer than " + std::to_string(script_line_limit) + " characters");
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            // A word that starts with # begins a comment, except a key name: "key #" is the # key.
            if (word[0] == '#' && !(w.size() == 2 && takes_key(w[1]))) break;
            // A # further inside a word stays part of it, as in a#b.png.
            w.push_back(word);
        }
        if (w.empty()) continue;
        // Words end at white space, so a file name with a space in it makes a fourth word and is
        // refused here.
        if (w.size() != 3) {
            return fail(
                "expected TIME key NAME, TIME down NAME, TIME up NAME or TIME shot FILE.png");
        }
        const time_word time = parse_time(w[0]);
        if (time.late) {
            return fail("time " + quoted_word(w[0]) + " is too late (at most " +
                        std::to_string(script_last_ms) + " ms, one day)");
        }
        if (!time.at) {
            return fail("bad time " + quoted_word(w[0]) + " (milliseconds, such as 250 or 250.5)");
        }
        const ticks at = *time.at;
        // Equal times are allowed and keep their file order. A numlock line takes part in this
        // check as well, although it adds no event.
        if (at < last) return fail("time " + w[0] + " is earlier than the event before it");
        last = at;
        const script_event_kind* kind = find_kind(w[1]);
        if (!kind) return fail("unknown event " + quoted_word(w[1]) + " (" + event_names() + ")");
        const std::string error = add_event(*kind, w[2], at, number, numlock, result.events);
        if (!error.empty()) return fail(error);
    }
    return result;
}
