/*
 * Holds the manual page and the bash completion to the option, event, key, file and status tables,
 * so a row that never reaches the generated text fails a test. One made-up program, demo, feeds
 * both generators, and has searches their output for fragments, which pins wording but not the
 * order of sections. The page test builds some expected strings with roff_text itself, so the
 * escaping rules are pinned separately by literals.
 */
#include "desktop/manual.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop/headless/script.h"
#include "desktop/options.h"
#include "desktop/usage.h"
#include "machine/virtual/key_words.h"

namespace {

const program_facts demo{
    "demo", "The demo. It moves.", {{"a d", "move it"}, {"b", "the end"}}, "1.2.3"};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Joins the names with single spaces in key_names() order; page and completion must both hold this
// exact run, so another order or separator fails.
std::string all_key_names() {
    std::string names;
    for (const std::string& name : key_names()) names += (names.empty() ? "" : " ") + name;
    return names;
}

}  // namespace

TEST(roff_text, escapes_what_roff_would_read_as_its_own) {
    const struct {
        const char* text;
        const char* roff;
    } cases[] = {
        {"plain words", "plain words"},
        {"a\\b", "a\\eb"},
        {".starts a request", "\\&.starts a request"},
        {"one\n'two", "one\n\\&'two"},
        {"--scale N", "\\-\\-scale N"},
        {"-h, 8-bit", "\\-h, 8-bit"},
    };
    // A dot or apostrophe is a roff request at the start of any line, not just the first, hence
    // the \& inside "one\n'two". The hyphen within "8-bit" stays plain.
    for (const auto& c : cases) EXPECT_EQ(roff_text(c.text), c.roff) << c.text;
}

// The manual page holds what --help holds, from the same tables.
TEST(manual_page, names_every_option_event_key_file_and_status) {
    const std::string page = manual_page(demo);
    // rfind from position 0 can match only at the very start, so the title line must come first.
    EXPECT_EQ(page.rfind(".TH DEMO 1 \"\" \"demo 1.2.3\"", 0), 0u) << page.substr(0, 60);
    EXPECT_TRUE(has(page, "demo \\- the demo\n"));
    EXPECT_TRUE(has(page, ".SH KEYS\n.TP\n\\fBa d\\fR\nmove it\n.TP\n\\fBb\\fR\nthe end\n"));
    for (const option_row& o : option_table) {
        EXPECT_TRUE(has(page, "\\fB\\-\\-" + roff_text(o.name) + "\\fR")) << o.name;
    }
    for (const script_event_kind& e : script_event_kinds) {
        EXPECT_TRUE(has(page, "\\fB" + std::string(e.name) + "\\fR \\fI")) << e.name;
    }
    EXPECT_TRUE(has(page, "\n" + roff_text(all_key_names()) + "\n"));
    for (const usage_row& file : written_files("demo")) EXPECT_TRUE(has(page, file.left));
    for (const usage_row& status : exit_statuses) {
        EXPECT_TRUE(has(page, ".TP\n\\fB" + status.left + "\\fR\n")) << status.left;
    }
}

TEST(bash_completion, offers_every_option_and_the_key_names) {
    const std::string completion = bash_completion(demo);
    for (const option_row& o : option_table) {
        EXPECT_TRUE(has(completion, " --" + std::string(o.name))) << o.name;
    }
    EXPECT_TRUE(has(completion, "key|down|up)"));
    EXPECT_TRUE(has(completion, "compgen -W \"" + all_key_names() + "\""));
    EXPECT_TRUE(has(completion, "complete -F _demo_complete demo\n"));
}
