/*
 * Turns arbitrary bytes into printable ASCII for messages: both quoting functions pass their text
 * through escaped() and add the quotes around the result.
 */
#include "desktop/files/quoted.h"

std::string escaped(const std::string& text, size_t limit) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            // A newline becomes \x0A. The limit counts input bytes, so 40 of them can give up to
            // 160 characters.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string quoted_word(const std::string& word) {
    constexpr size_t shown = 40;
    return "'" + escaped(word, shown) + (word.size() > shown ? "'..." : "'");
}

std::string quoted_name(const std::string& name) { return "'" + escaped(name) + "'"; }
