#include "desktop/window/title.h"

std::string window_title(const std::string& program, const std::string& keys,
                         const window_state& state) {
    std::string title = program;
    // The state first, where a title cut short by the desktop still shows it.
    std::string doing;
    if (state.paused) doing = "PAUSED";
    for (const std::string& file : state.recordings) {
        doing += (doing.empty() ? "" : ", ") + ("recording to " + file);
    }
    if (!doing.empty()) title += " - " + doing;
    if (!keys.empty()) title += " - keys " + keys;
    title += state.paused ? " - Pause resumes" : " - Pause pauses";
    return title +
           ", Alt+Enter fullscreen, Ctrl+F5 screenshot, Shift+Ctrl+F5 "
           "records";
}
