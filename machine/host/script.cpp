/*
 * Turns a script's text into a list of timed key and shot events, or into one error message.
 * parse_script splits each line into words, has parse_time convert the first to ticks, and checks
 * the rest by the kind of event. It stops at the first bad line. Times may repeat but not go back,
 * so the list can be played from front to back.
 */
#include "machine/host/script.h"

#include <ctype.h>

#include <sstream>

#include "machine/host/key_words.h"

namespace {

// Milliseconds with up to three decimals, as ticks; empty when malformed or absurdly late.
std::optional<ticks> parse_time(const std::string& word) {
    ticks whole = 0, fraction = 0;
    // -1 until a point is seen, then the number of digits after it.
    int decimals = -1;
    for (char c : word) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (isdigit(static_cast<unsigned char>(c))) {
            if (decimals < 0) {
                whole = whole * 10 + (c - '0');
                if (whole > 1'000'000'000'000) return {};  // 30 years: time would overflow
            } else if (++decimals <= 3) {
                fraction = fraction * 10 + (c - '0');
            } else {
                return {};
            }
        } else {
            return {};
        }
    }
    if (word.empty() || word == "." || decimals == 0) return {};
    while (decimals > 0 && decimals < 3) fraction *= 10, ++decimals;
    // For 250.5, whole is 250 and fraction 5, scaled above to 500 microseconds. ".5" passes too,
    // but "5." does not.
    return whole * ticks_per_ms + fraction * ticks_per_us;
}

bool ends_with(const std::string& s, const std::string& tail) {
    // Strictly longer, so a bare ".png" is refused.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

parsed_script parse_script(const std::string& text, const std::string& file_name) {
    parsed_script result;
    std::istringstream lines(text);
    std::string line;
    ticks last = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        auto fail = [&](const std::string& why) {
            // Events read so far are dropped, so a result with an error carries none.
            result.events.clear();
            result.error = file_name + ":" + std::to_string(number) + ": " + why;
            return result;
        };
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            // A word that starts with # begins a comment, except a key name: "key #" is the # key.
            if (word[0] == '#' && !(w.size() == 2 && w[1] == "key")) break;
            w.push_back(word);
        }
        if (w.empty()) continue;
        // A file name with a space in it makes four words and is refused here.
        if (w.size() != 3) return fail("expected TIME key NAME or TIME shot FILE.png");
        const std::optional<ticks> at = parse_time(w[0]);
        if (!at) return fail("bad time '" + w[0] + "' (milliseconds, such as 250 or 250.5)");
        if (*at < last) return fail("time " + w[0] + " is earlier than the event before it");
        last = *at;
        if (w[1] == "key") {
            const key_lookup key = look_up_key(w[2]);
            if (!key.known) return fail("unknown key '" + w[2] + "'");
            // A known key may have no word; its event is kept, and presses nothing when it fires.
            // The line number serves the warning about keys after the program's end.
            result.events.push_back({script_event::key, *at, key.word, {}, number});
        } else if (w[1] == "shot") {
            if (!ends_with(w[2], ".png")) return fail("a shot is written as FILE.png");
            result.events.push_back({script_event::shot, *at, {}, w[2], number});
        } else {
            return fail("unknown event '" + w[1] + "' (key or shot)");
        }
    }
    return result;
}
