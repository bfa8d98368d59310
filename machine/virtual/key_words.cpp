/*
 * Turns a key's name and modifier into its word by searching constant tables. The look_up_key that
 * takes a spelling strips one modifier prefix and calls the other, which tries the keypad, single
 * characters, named keys and then function keys. The answer has three forms: an unknown name (a
 * default key_lookup), a known key without a word, and a known key with one; the last two are made
 * by delivered().
 */
#include "machine/virtual/key_words.h"

#include <ctype.h>

#include <string>

namespace {

struct char_key {
    char plain, shifted;
    uint8_t scan;
};

// The typing keys, by scan code, as the US layout labels them.
constexpr char_key char_keys[] = {
    {'1', '!', 0x02}, {'2', '@', 0x03},  {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08},  {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D},  {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14},  {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19},  {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20},  {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25},  {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35},  {' ', ' ', 0x39},
};

// Ctrl with a non-letter: the few that give a word the read function delivers.
struct ctrl_key {
    // The key's unshifted character, compared with char_key's plain, so ctrl+@ finds the entry for
    // 2.
    char plain;
    uint16_t word;
};
constexpr ctrl_key ctrl_keys[] = {{'2', 0x0300}, {'6', 0x071E},  {'-', 0x0C1F}, {'[', 0x1A1B},
                                  {']', 0x1B1D}, {'\\', 0x2B1C}, {' ', 0x3920}};

// The other keys. 0 marks a combination that gives only an extended word (such as Ctrl+Up,
// 8D00h), which the read function drops.
struct named_key {
    std::string_view name;
    uint16_t plain, shift, ctrl, alt;
};
constexpr named_key named_keys[] = {
    {"space", 0x3920, 0x3920, 0x3920, 0x3920},
    {"enter", 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {"esc", 0x011B, 0x011B, 0x011B, 0},
    {"tab", 0x0F09, 0x0F00, 0, 0},
    {"backspace", 0x0E08, 0x0E08, 0x0E7F, 0},
    {"up", 0x4800, 0x4800, 0, 0},
    {"down", 0x5000, 0x5000, 0, 0},
    {"left", 0x4B00, 0x4B00, 0x7300, 0},
    {"right", 0x4D00, 0x4D00, 0x7400, 0},
    {"home", 0x4700, 0x4700, 0x7700, 0},
    {"end", 0x4F00, 0x4F00, 0x7500, 0},
    {"pgup", 0x4900, 0x4900, 0x8400, 0},
    {"pgdn", 0x5100, 0x5100, 0x7600, 0},
    {"ins", 0x5200, 0x5200, 0, 0},
    {"del", 0x5300, 0x5300, 0, 0},
};

// The keypad, as DOSBox's BIOS delivers it. The digit keys and "." are cursor keys with NumLock
// off (kp5 then gives nothing) and characters with it on; Shift turns NumLock round for them.
struct keypad_key {
    std::string_view name;
    uint16_t numlock_off, numlock_on;
};
constexpr keypad_key keypad_keys[] = {
    {"kp0", 0x5200, 0x5230}, {"kp1", 0x4F00, 0x4F31}, {"kp2", 0x5000, 0x5032},
    {"kp3", 0x5100, 0x5133}, {"kp4", 0x4B00, 0x4B34}, {"kp5", 0, 0x4C35},
    {"kp6", 0x4D00, 0x4D36}, {"kp7", 0x4700, 0x4737}, {"kp8", 0x4800, 0x4838},
    {"kp9", 0x4900, 0x4939}, {"kp.", 0x5300, 0x532E}, {"kpenter", 0x1C0D, 0x1C0D},
    {"kp/", 0x352F, 0x352F}, {"kp*", 0x372A, 0x372A}, {"kp-", 0x4A2D, 0x4A2D},
    {"kp+", 0x4E2B, 0x4E2B},
};

// A 0 from the tables becomes a known key with an empty word. Only the whole word counts: 0F00h
// (shift+tab) has character code 0 and is still delivered.
key_lookup delivered(uint16_t word) {
    key_lookup found{true, {}};
    if (word != 0) found.word = word;
    return found;
}

// c may be either character of a key. With no modifier it stands for itself: d gives 2064h and D
// gives 2044h, both with scan code 20h.
key_lookup look_up_char(char c, modifier held) {
    for (const char_key& k : char_keys) {
        if (c != k.plain && c != k.shifted) continue;
        const bool letter = isalpha(static_cast<unsigned char>(k.plain));
        switch (held) {
            case modifier::none:
                return delivered(static_cast<uint16_t>(k.scan << 8 | static_cast<uint8_t>(c)));
            case modifier::shift:
                // Shift on an already shifted character changes nothing: shift+1 and shift+! both
                // give 0221h.
                return delivered(
                    static_cast<uint16_t>(k.scan << 8 | static_cast<uint8_t>(k.shifted)));
            case modifier::ctrl:
                // The low five bits of a letter are its control code: ctrl+d is 64h & 1Fh = 04h,
                // giving 2004h.
                if (letter) return delivered(static_cast<uint16_t>(k.scan << 8 | (k.plain & 0x1F)));
                for (const ctrl_key& ck : ctrl_keys)
                    if (ck.plain == k.plain) return delivered(ck.word);
                return delivered(0);
            case modifier::alt:
                if (letter) return delivered(static_cast<uint16_t>(k.scan << 8));
                if (k.plain == ' ') return delivered(0x3920);
                // Alt with the top row 1..0, - and = gives scan codes 78h..83h.
                if (k.scan >= 0x02 && k.scan <= 0x0D)
                    return delivered(static_cast<uint16_t>((k.scan + 0x76) << 8));
                return delivered(0);
        }
    }
    return {};
}

}  // namespace

key_lookup look_up_key(std::string_view name, modifier held, bool numlock) {
    for (const keypad_key& k : keypad_keys) {
        if (k.name != name) continue;
        if (held == modifier::ctrl || held == modifier::alt) return delivered(0);
        // Shift inverts NumLock: kp7 gives 4737h with either one alone and 4700h with both or
        // neither. Keys whose two words match, such as kp+, are unaffected.
        return delivered(numlock != (held == modifier::shift) ? k.numlock_on : k.numlock_off);
    }
    // A lone f is a letter and is settled here, which is why the function keys below need at least
    // two characters.
    if (name.size() == 1 && name[0] >= 0x20 && name[0] < 0x7F) return look_up_char(name[0], held);
    for (const named_key& k : named_keys) {
        if (k.name != name) continue;
        switch (held) {
            case modifier::none:
                return delivered(k.plain);
            case modifier::shift:
                return delivered(k.shift);
            case modifier::ctrl:
                return delivered(k.ctrl);
            case modifier::alt:
                return delivered(k.alt);
        }
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!isdigit(static_cast<unsigned char>(c))) return {};
            n = n * 10 + (c - '0');
        }
        // A leading zero is refused, so f05 is unknown and each function key has one spelling.
        // With at most two digits, n cannot pass 99.
        if (name[1] == '0' || n < 1 || n > 12) return {};
        if (n > 10) return delivered(0);  // F11 and F12 have only extended words
        // Indexed by the modifier's value, so the order must stay that of the enum: none, shift,
        // ctrl, alt. Each entry is the word for F1, and each key after it adds 1 to the scan code:
        // ctrl+f3 is 5E00h + 0200h = 6000h.
        static constexpr uint16_t first[] = {0x3B00, 0x5400, 0x5E00, 0x6800};
        return delivered(static_cast<uint16_t>(first[static_cast<int>(held)] + ((n - 1) << 8)));
    }
    return {};
}

std::vector<std::string> key_names() {
    std::vector<std::string> names;
    for (const named_key& k : named_keys) names.emplace_back(k.name);
    // f11 and f12 are listed although they deliver no word; the bound has to agree with the one in
    // look_up_key.
    for (int n = 1; n <= 12; ++n) names.push_back("f" + std::to_string(n));
    for (const keypad_key& k : keypad_keys) names.emplace_back(k.name);
    return names;
}

key_lookup look_up_key(std::string_view spelled, bool numlock) {
    static constexpr struct {
        std::string_view prefix;
        modifier held;
    } prefixes[] = {
        {"shift+", modifier::shift}, {"ctrl+", modifier::ctrl}, {"alt+", modifier::alt}};
    for (const auto& p : prefixes) {
        // A bare prefix is not split, so shift+ alone comes back unknown. Only one prefix is
        // removed: ctrl+alt+d leaves alt+d, which names no key. A plus sign can itself be the key:
        // shift++ gives 0D2Bh.
        if (spelled.size() > p.prefix.size() && spelled.substr(0, p.prefix.size()) == p.prefix)
            return look_up_key(spelled.substr(p.prefix.size()), p.held, numlock);
    }
    return look_up_key(spelled, modifier::none, numlock);
}
