#include <ctype.h>

#include <string>

#include "desktop/manual.h"
#include "desktop/options.h"
#include "desktop/script.h"
#include "desktop/usage.h"
#include "machine/virtual/key_words.h"

std::string roff_text(const std::string& text) {
    std::string out;
    bool line_start = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (line_start && (c == '.' || c == '\'')) out += "\\&";
        line_start = c == '\n';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (i == 0 || !isalnum(static_cast<unsigned char>(text[i - 1])))) {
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

std::string one_line(std::string text) {
    for (char& c : text) c = c == '\n' ? ' ' : c;
    return text;
}

// A tagged paragraph: the tag on its line, the text indented below it.
std::string entry(const std::string& tag, const std::string& text) {
    return ".TP\n" + tag + "\n" + roff_text(text) + "\n";
}

std::string option_tag(const option_spec& o) {
    std::string tag = "\\fB\\-\\-" + roff_text(o.name) + "\\fR";
    if (o.value) tag += " \\fI" + roff_text(o.value) + "\\fR";
    return o.name == std::string("help") ? "\\fB\\-h\\fR, " + tag : tag;
}

std::string head(const program_facts& p) {
    const std::string about = one_line(p.about);
    const size_t sentence = about.find(". ");
    std::string summary = about.substr(0, sentence);
    if (!summary.empty()) summary[0] = static_cast<char>(tolower(summary[0]));
    return ".TH " + upper(p.name) + " 1 \"\" \"" + p.name + " " + p.version +
           "\" \"User Commands\"\n.SH NAME\n" + p.name + " \\- " + roff_text(summary) +
           "\n.SH SYNOPSIS\n.B " + p.name +
           "\n[\\fB\\-\\-scale\\fR \\fIN\\fR] [\\fB\\-\\-trace\\fR \\fIFILE\\fR]\n.br\n.B " +
           p.name +
           "\n\\fB\\-\\-headless \\-\\-script\\fR \\fIFILE\\fR [\\fB\\-\\-trace\\fR "
           "\\fIFILE\\fR]\n.SH DESCRIPTION\n" +
           roff_text(about) + "\n.PP\nIts keys: " + roff_text(p.keys) +
           ".\nWith no options it runs in a window in real time; closing the window switches "
           "the machine off.\n";
}

}  // namespace

std::string manual_page(const program_facts& p) {
    std::string page = head(p) + ".SH OPTIONS\n";
    for (const option_spec& o : option_specs) page += entry(option_tag(o), o.help);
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
