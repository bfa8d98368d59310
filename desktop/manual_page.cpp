/*
 * Builds the roff source of a manual page by appending one section after another to a string. head
 * writes the title, name, synopsis, description and keys; manual_page adds the options, script
 * events, key names, files and exit statuses from shared tables. Descriptions are escaped by
 * roff_text, and font marks are put around names only after that, because escaping the marks would
 * print them instead of switching the font.
 */
#include <ctype.h>

#include <algorithm>
#include <string>

#include "desktop/front_ends.h"
#include "desktop/headless/script.h"
#include "desktop/manual.h"
#include "desktop/options.h"
#include "desktop/usage.h"
#include "machine/virtual/key_words.h"

// Works in one pass and treats the first character as the start of a line, even if the caller puts
// the text after something else; the mark added then has no width and does not show.
std::string roff_text(const std::string& text) {
    std::string out;
    bool line_start = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A line that starts with a dot or an apostrophe is a request to roff and would vanish
        // from the page; \& in front makes it plain text.
        if (line_start && (c == '.' || c == '\'')) out += "\\&";
        line_start = c == '\n';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (i == 0 || !isalnum(static_cast<unsigned char>(text[i - 1])))) {
            // Both dashes of --scale come here, the first as the start of the text and the second
            // as it follows a dash; the one in no-aspect follows a letter and stays a hyphen.
            out += "\\-";  // an option's dash, which must stay a minus sign to be typed
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

// head looks for ". " and ": ", which a line break right after the mark would hide.
std::string one_line(std::string text) {
    for (char& c : text) c = c == '\n' ? ' ' : c;
    return text;
}

// A tagged paragraph: the tag on its line, the text indented below it.
std::string entry(const std::string& tag, const std::string& text) {
    // The tag is written as it is, so callers escape its text and add its font marks themselves.
    return ".TP\n" + tag + "\n" + roff_text(text) + "\n";
}

std::string option_tag(const option_row& o) {
    std::string tag = "\\fB\\-\\-" + roff_text(o.name) + "\\fR";
    if (o.value) tag += " \\fI" + roff_text(o.value) + "\\fR";
    return o.name == std::string("help") ? "\\fB\\-h\\fR, " + tag : tag;
}

// A usage line, its options in bold and their values in italics.
std::string usage_line(const std::string& usage) {
    std::string line, word;
    // Runs one step past the end with a made-up space, so that the last word is written out too;
    // that space itself is not added to the line.
    for (size_t i = 0; i <= usage.size(); ++i) {
        const char c = i < usage.size() ? usage[i] : ' ';
        if (c != ' ' && c != '[' && c != ']') {
            word += c;
            continue;
        }
        if (!word.empty()) {
            // [--scale N] becomes [\fB\-\-scale\fR \fIN\fR], its brackets and space in the normal
            // font.
            line += word[0] == '-' ? "\\fB" + roff_text(word) + "\\fR" : "\\fI" + word + "\\fR";
        }
        word.clear();
        if (i < usage.size()) line += c;
    }
    return line;
}

std::string head(const program_facts& p) {
    const std::string about = one_line(p.about);
    // NAME's line: the first sentence, or its first clause, without the full stop.
    std::string summary = about.substr(0, std::min(about.find(". "), about.find(": ")));
    // With neither mark in the text both searches give npos and the whole text is taken, its final
    // full stop included.
    if (!summary.empty() && summary.back() == '.') summary.pop_back();
    if (!summary.empty()) summary[0] = static_cast<char>(tolower(summary[0]));
    std::string page = ".TH " + upper(p.name) + " 1 \"\" \"" + p.name + " " + p.version +
                       "\" \"User Commands\"\n.SH NAME\n" + p.name + " \\- " + roff_text(summary) +
                       "\n.SH SYNOPSIS\n";
    std::string runs;
    for (const front_end_row& f : front_end_table) {
        // Filled text would run the usage lines together, so .br starts a new line before each one
        // but the first.
        page += (&f == &front_end_table.front() ? "" : ".br\n") + std::string(".B ") + p.name +
                "\n" + usage_line(f.usage) + "\n";
        // Collected here and written after the description, while the same loop fills the
        // synopsis.
        if (f.help) runs += "\n.PP\nWith no options it will " + roff_text(f.help) + ".";
    }
    page += ".SH DESCRIPTION\n" + roff_text(about) + runs + "\n";
    if (!p.keys.empty()) page += ".SH KEYS\n";
    for (const program_key& k : p.keys) page += entry("\\fB" + roff_text(k.keys) + "\\fR", k.does);
    return page;
}

}  // namespace

std::string manual_page(const program_facts& p) {
    std::string page = head(p) + ".SH OPTIONS\n";
    for (const option_row& o : option_table) page += entry(option_tag(o), o.help);
    // .PP ends the indentation of the last tagged entry, so this text starts at the margin again.
    page += ".PP\n" + roff_text(option_values) + "\n.SH SCRIPT EVENTS\nOne a line:\n";
    for (const script_event_kind& e : script_event_kinds) {
        page += entry(
            "\\fITIME\\fR \\fB" + roff_text(e.name) + "\\fR \\fI" + roff_text(e.argument) + "\\fR",
            e.help);
    }
    page += ".PP\n" + roff_text(script_times) +
            "\n.SH KEY NAMES\nBesides the printable characters, each as itself:\n.PP\n";
    std::string names;
    for (const std::string& name : key_names()) names += (names.empty() ? "" : " ") + name;
    page += roff_text(names) + "\n.SH FILES\n";
    for (const usage_row& file : written_files(p.name)) {
        page += entry("\\fI" + roff_text(file.left) + "\\fR", file.text);
    }
    page += ".SH EXIT STATUS\n";
    for (const usage_row& status : exit_statuses) {
        page += entry("\\fB" + roff_text(status.left) + "\\fR", status.text);
    }
    return page;
}
