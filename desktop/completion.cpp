/*
 * Builds the text of a bash completion script from the same tables that describe the options and
 * script events. One pass over the options collects both the words to offer and a case branch for
 * each option that takes a value; the key names fill one more branch. The finished text is
 * returned to the caller, and nothing is written here.
 */
#include <string>

#include "desktop/headless/script.h"
#include "desktop/manual.h"
#include "desktop/options.h"
#include "machine/virtual/key_words.h"

namespace {

// The completion of an option's value, by what --help calls the value: a folder, a file
// with a given ending, any file, or nothing to offer (a number).
std::string value_completion(const std::string& value) {
    if (value == "DIR") return "COMPREPLY=($(compgen -d -- \"$cur\"))";
    // FILE.gif gives the filter '!*.gif', which drops names without that ending. Folders are
    // listed separately, since the filter would drop them too.
    if (value.rfind("FILE.", 0) == 0) {
        return "COMPREPLY=($(compgen -d -- \"$cur\") $(compgen -f -X '!*." + value.substr(5) +
               "' -- \"$cur\"))";
    }
    if (value == "FILE") return "COMPREPLY=($(compgen -f -- \"$cur\"))";
    return "COMPREPLY=()";
}

}  // namespace

std::string bash_completion(const program_facts& p) {
    const std::string function = "_" + p.name + "_complete";
    std::string options, cases;
    for (const option_row& o : option_table) {
        options += (options.empty() ? "" : " ") + std::string("--") + o.name;
        if (o.value) {
            cases += "        --" + std::string(o.name) + ")\n            " +
                     value_completion(o.value) + "\n            return ;;\n";
        }
    }
    std::string events, names;
    for (const script_event_kind& e : script_event_kinds) {
        // The events join with "|" into one case pattern, so an empty list would leave a branch
        // bash cannot parse.
        if (e.argument == std::string("NAME"))
            events += (events.empty() ? "" : "|") + std::string(e.name);
    }
    for (const std::string& name : key_names()) names += (names.empty() ? "" : " ") + name;
    // File name handling is on for path values and turned off again before plain words are
    // offered.
    return "# bash completion for " + p.name + " " + p.version + ", made from its --help tables\n" +
           function +
           "() {\n    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n" +
           "    compopt -o filenames 2>/dev/null\n    case $prev in\n" + cases + "        " +
           events + ")\n            compopt +o filenames 2>/dev/null\n" +
           "            COMPREPLY=($(compgen -W \"" + names + "\" -- \"$cur\"))\n" +
           "            return ;;\n    esac\n    compopt +o filenames 2>/dev/null\n" +
           "    COMPREPLY=($(compgen -W \"" + options + "\" -- \"$cur\"))\n}\n" + "complete -F " +
           function + " " + p.name + "\n";
}
