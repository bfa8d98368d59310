// Words and names from outside (the command line, a script) as messages show them: always on
// one line, whatever bytes they hold.
#pragma once

#include <string>

// Bytes that are not printable ASCII, and backslashes, as \xNN.
std::string escaped(const std::string& text, size_t limit = std::string::npos);

// A script word: quoted, its first 40 bytes only ("'...'..." when cut).
std::string quoted_word(const std::string& word);

// A file name: quoted and escaped as a word is, but whole.
std::string quoted_name(const std::string& name);
