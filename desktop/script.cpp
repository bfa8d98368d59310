/*
 * Turns a script's text into a list of timed events, or into one error that names the file and the
 * line. parse_script() takes the text line by line: it splits each into words, drops a comment,
 * wants exactly three words, reads the time with parse_time() and chooses the event by the second
 * word. Two values carry over between lines, the last time and the numlock state, so the order of
 * lines matters. The first bad line ends the parse and discards the events before it.
 */
#include "desktop/script.h"

#include <ctype.h>
#include <string.h>

#include <sstream>

#include "machine/virtual/key_words.h"

namespace {

// Milliseconds with up to three decimals, as ticks. Empty when malformed; past the last
// allowed time it is reported as late (and no bigger number is read, so nothing overflows).
struct time_word {
    // Empty for a late time as well as a malformed one, so late has to be tested first to give the
    // right message.
    std::optional<ticks> at;
    bool late = false;
};

time_word parse_time(const std::string& word) {
    ticks whole = 0, fraction = 0;
    // Stays -1 until the point is seen, then counts the digits after it; a second point is
    // malformed.
    int decimals = -1;
    bool late = false;
    for (char c : word) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (isdigit(static_cast<unsigned char>(c))) {
            if (decimals < 0) {
                if (!late) whole = whole * 10 + (c - '0');
                // The rest of a late word is still checked, so 99999999999x is malformed, not
                // late.
                late |= whole > script_last_ms;
            } else if (++decimals <= 3) {
                fraction = fraction * 10 + (c - '0');
            } else {
                return {};
            }
        } else {
            return {};
        }
    }
    // "5." is refused because its count is still 0, while ".5" is half a millisecond.
    if (word.empty() || word == "." || decimals == 0) return {};
    // script_last_ms itself passes, but a microsecond more is late.
    if (late || (whole == script_last_ms && fraction > 0)) return {{}, true};
    while (decimals > 0 && decimals < 3) fraction *= 10, ++decimals;
    // The fraction is whole microseconds by now: 250.5 read 5, padded to 500, so it gives 250 ms
    // and 500 us.
    return {whole * ticks_per_ms + fraction * ticks_per_us};
}

bool ends_with(const std::string& s, const std::string& tail) {
    // Strictly longer, so a bare ".png" with no name before it does not count.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The lines of text: each ends at CR LF, LF or CR.
std::vector<std::string> split_lines(const std::string& text) {
    // Empty lines are kept, because parse_script() numbers lines by their place here; a line end
    // that closes the text adds none.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The physical key a name stands for: its name without modifiers, letters in lower case.
int key_identity(const std::string& spelled) {
    std::string base = spelled;
    for (const char* prefix : {"shift+", "ctrl+", "alt+"}) {
        if (base.size() > strlen(prefix) && base.compare(0, strlen(prefix), prefix) == 0) {
            base = base.substr(strlen(prefix));
        }
    }
    // Only a one-character name is folded: "shift+A" and "a" both end as "a" and get the same
    // number.
    if (base.size() == 1) base[0] = static_cast<char>(tolower(static_cast<unsigned char>(base[0])));
    // The mask clears the sign bit, so the result is never negative.
    return static_cast<int>(std::hash<std::string>{}(base)&0x7FFFFFFF);
}

}  // namespace

std::string quoted_word(const std::string& word) {
    constexpr size_t shown = 40;
    std::string out = "'";
    for (size_t i = 0; i < word.size() && i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // A backslash is escaped too, as \x5C, so an escape in the message cannot be confused with
        // text of the word itself.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out += word.size() > shown ? "'..." : "'";
    return out;
}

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
            result.events.clear();
            result.error = file_name;
            result.error += ":" + std::to_string(number) + ": " + why;
            return result;
        };
        // Measured before comments are dropped, so an overlong comment is refused too.
        if (line.size() > script_line_limit) {
            return fail("line longer than " + std::to_string(script_line_limit) + " characters");
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            // A word that starts with # begins a comment, except a key name: "key #" is the # key.
            if (word[0] == '#' && !(w.size() == 2 && w[1] == "key")) break;
            w.push_back(word);
        }
        if (w.empty()) continue;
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
        // Equal times are allowed, and such events keep the order of their lines.
        if (at < last) return fail("time " + w[0] + " is earlier than the event before it");
        last = at;
        // Adds no event: it only changes how look_up_key() reads names on later lines, though its
        // time still counts for the order.
        if (w[1] == "numlock") {
            if (w[2] != "on" && w[2] != "off") return fail("numlock is on or off");
            numlock = w[2] == "on";
        } else if (w[1] == "key") {
            const key_lookup key = look_up_key(w[2], numlock);
            if (!key.known) return fail("unknown key " + quoted_word(w[2]));
            result.events.push_back({script_event::key, at, key.word, {}, number});
        } else if (w[1] == "down" || w[1] == "up") {
            const key_lookup key = look_up_key(w[2], numlock);
            if (!key.known) return fail("unknown key " + quoted_word(w[2]));
            const auto kind = w[1] == "down" ? script_event::key_down : script_event::key_up;
            result.events.push_back({kind, at, key.word, {}, number, key_identity(w[2])});
        } else if (w[1] == "shot") {
            if (!ends_with(w[2], ".png")) return fail("a shot is written as FILE.png");
            result.events.push_back({script_event::shot, at, {}, w[2], number});
        } else {
            return fail("unknown event " + quoted_word(w[1]) + " (key, down, up, numlock or shot)");
        }
    }
    return result;
}
