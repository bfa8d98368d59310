// The capture keys' file names: the first free number, never one that exists, is being recorded
// by this process (its --record file) or is taken by another window in the same folder.
#include "desktop/window/captures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/files/gif_recording.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(dir)) names.push_back(f.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(window_captures, clips_take_names_no_other_file_has) {
    const struct {
        const char* what;
        std::vector<std::string> before;  // files in the capture folder
        const char* record;               // the whole run's recording there, or null
        int windows;                      // each starts a clip while the ones before record
        std::vector<std::string> after;
    } cases[] = {
        {"an empty folder", {}, nullptr, 1, {"demo_000.gif"}},
        {"a name taken", {"demo_000.gif"}, nullptr, 1, {"demo_000.gif", "demo_001.gif"}},
        {"a killed run's leftover takes no number",
         {"demo_000.gif.Ab12Cd"},
         nullptr,
         1,
         {"demo_000.gif", "demo_000.gif.Ab12Cd"}},
        {"the whole run's recording", {}, "demo_000.gif", 1, {"demo_000.gif", "demo_001.gif"}},
        {"two windows in one folder", {}, nullptr, 2, {"demo_000.gif", "demo_001.gif"}},
        {"three windows and a name taken",
         {"demo_001.gif"},
         nullptr,
         3,
         {"demo_000.gif", "demo_001.gif", "demo_002.gif", "demo_003.gif"}},
    };
    for (const auto& c : cases) {
        const temp_folder folder("captures-test");
        const fs::path& dir = folder.path();
        for (const std::string& name : c.before) std::ofstream(dir / name) << "keep\n";
        vga display;
        display.set_mode(vga::graphics_mode);
        std::vector<std::unique_ptr<window_captures>> windows;
        testing::internal::CaptureStderr();
        for (int i = 0; i < c.windows; ++i) {
            windows.push_back(std::make_unique<window_captures>(dir.string()));
            if (i == 0 && c.record) windows[0]->record_run((dir / c.record).string(), display, 0);
            windows.back()->toggle_clip(display, 0);
        }
        std::vector<std::string> recorded;
        for (auto& w : windows) {
            for (const std::string& name : w->recording()) recorded.push_back(name);
            w->finish(display, 1000 * ticks_per_ms);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(names_in(dir), c.after) << c.what << ": " << said;
        // Each name recorded once, each file a whole GIF but those that were there.
        std::sort(recorded.begin(), recorded.end());
        EXPECT_EQ(std::adjacent_find(recorded.begin(), recorded.end()), recorded.end()) << c.what;
        for (const std::string& name : recorded) {
            std::vector<gif_frame> frames;
            EXPECT_TRUE(read_gif(name, frames)) << c.what << ": " << name;
        }
    }
}
