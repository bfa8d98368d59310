// The window in this process, on SDL's offscreen driver: Pause stops the machine (no time passes,
// keys typed meanwhile are lost), the title tells the state, a clip records beside the whole
// run's recording, and a capture folder gone when a capture key is pressed is only warned of.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/files/gif_recording.h"
#include "desktop/window/window.h"
#include "machine/pc.h"
#include "machine/text.h"
#include "screen/screen.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr auto pause_length = std::chrono::milliseconds(300);

struct observed {
    std::string title_at_start, title_with_clip, title_paused, title_resumed, title_at_end;
    std::vector<uint16_t> words;  // what the BIOS delivered after the pause
    steady_clock::duration host_time_of_wait{};
    steady_clock::duration host_time_to_next_wait{};  // from the paused wait to the next
    bool helper_saw_paused_title = false;             // the window took the Pause key within 10 s
    bool helper_saw_pause = false;                    // and the key typed while paused
};
observed seen;
fs::path captures;  // the capture folder, which the program takes away at the end

SDL_Window* the_window() {
    for (Uint32 id = 0; id < 16; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
}
std::string title() { return SDL_GetWindowTitle(the_window()); }

void push_key(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e = {};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym = {code, sym, mod, 0};
        SDL_PushEvent(&e);
    }
}

// Pushes a marker after what was pushed before, and waits (up to 10 s) until the window has taken
// it: by then it has handled everything before it.
bool window_took_what_was_pushed() {
    SDL_Event marker = {};
    marker.type = SDL_USEREVENT;
    SDL_PushEvent(&marker);
    const auto give_up = steady_clock::now() + std::chrono::seconds(10);
    while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT) > 0) {
        if (steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void wait_ms(uint32_t ms) {
    bios_wait(static_cast<uint16_t>(ms * 1000 >> 16), static_cast<uint16_t>(ms * 1000));
}

// While the machine is paused its program cannot run, so a helper thread plays the user: it
// reads the title (the window changes it only on a key, which only the helper sends), types a
// key, lets the pause last, and resumes. It resumes whatever it saw, so that a window slow to
// take a key fails the test instead of staying paused.
void play_the_paused_user() {
    seen.helper_saw_paused_title = window_took_what_was_pushed();
    if (seen.helper_saw_paused_title) {
        seen.title_paused = SDL_GetWindowTitle(the_window());
        push_key(SDLK_d, SDL_SCANCODE_D);
        seen.helper_saw_pause = window_took_what_was_pushed();
        std::this_thread::sleep_for(pause_length);
    }
    push_key(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
}

[[noreturn]] void pausing_program() {
    bios_set_mode(mode_13h);
    clear_buffer(1);
    draw_sprite(10, 10);
    show_buffer();
    seen.title_at_start = title();
    push_key(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL | KMOD_LSHIFT);
    wait_ms(20);
    seen.title_with_clip = title();

    push_key(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LALT);
    std::thread user(play_the_paused_user);
    const auto before = steady_clock::now();
    wait_ms(20);  // the pause comes in this wait, and lasts until the helper resumes
    seen.host_time_of_wait = steady_clock::now() - before;
    user.join();
    while (bios_key_ready()) seen.words.push_back(bios_key_read());
    seen.title_resumed = title();

    push_key(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL | KMOD_LSHIFT);  // the clip ends
    seen.host_time_to_next_wait = steady_clock::now() - before;
    wait_ms(20);
    seen.title_at_end = title();
    // The capture folder goes away: both capture keys only warn.
    fs::rename(captures, captures.string() + ".gone");
    push_key(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL);
    push_key(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL | KMOD_LSHIFT);
    wait_ms(20);
    exit_to_dos();
}

// The machine time, in us, of each trace line that ends in what.
std::vector<long long> times_of(const fs::path& trace, const std::string& what) {
    std::ifstream in(trace);
    std::vector<long long> times;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        long long t = 0;
        std::string rest;
        words >> t;
        std::getline(words >> std::ws, rest);
        if (rest == what) times.push_back(t);
    }
    return times;
}

}  // namespace

TEST(window, pause_stops_the_machine_and_the_title_tells_the_state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const temp_folder folder("window-pause-test");
    const fs::path& dir = folder.path();
    captures = dir / "captures";
    fs::create_directory(captures);
    const std::string run = (dir / "run.gif").string(), trace = dir / "trace";
    window_options options;
    options.capture_dir = captures.string();
    options.record_path = run.c_str();
    options.keys = "a d w x c b";
    testing::internal::CaptureStderr();
    const int status = run_window(pausing_program, options, trace.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << said;
    ASSERT_TRUE(seen.helper_saw_paused_title) << "the window took no Pause key in 10 s";

    const std::string clip = (captures / "demo_000.gif").string();
    EXPECT_EQ(seen.title_at_start.rfind("demo - recording to " + run + " - keys a d w x c b", 0),
              0u)
        << seen.title_at_start;
    EXPECT_NE(seen.title_with_clip.find("recording to " + run + ", recording to " + clip),
              std::string::npos)
        << seen.title_with_clip;
    EXPECT_EQ(seen.title_paused.rfind("demo - PAUSED, recording to", 0), 0u) << seen.title_paused;
    EXPECT_EQ(seen.title_resumed, seen.title_with_clip);
    EXPECT_EQ(seen.title_at_end.find("demo_000.gif"), std::string::npos) << seen.title_at_end;
    EXPECT_NE(seen.title_at_end.find("recording to " + run), std::string::npos);

    // No machine time passed while paused: from the paused wait to the next, the machine's
    // clock fell behind the host's by at least the pause's length (a busy host delays both
    // alike).
    ASSERT_TRUE(seen.helper_saw_pause) << "the window took no key while paused in 10 s";
    EXPECT_GE(seen.host_time_of_wait, pause_length);
    const std::vector<long long> waits = times_of(trace, "wait 20000");
    ASSERT_EQ(waits.size(), 4u);
    const long long host_us =
        std::chrono::duration_cast<std::chrono::microseconds>(seen.host_time_to_next_wait).count();
    EXPECT_GE(host_us - (waits[2] - waits[1]),
              std::chrono::duration_cast<std::chrono::microseconds>(pause_length).count() - 5'000)
        << "us of host time and " << waits[2] - waits[1] << " us of machine time";
    EXPECT_TRUE(seen.words.empty()) << "a key typed while paused reached the program";

    // The clip and the whole run both recorded; the capture keys without a folder only warned.
    std::vector<gif_frame> frames;
    EXPECT_TRUE(read_gif(run, frames));
    EXPECT_TRUE(read_gif(captures.string() + ".gone/demo_000.gif", frames));
    EXPECT_NE(said.find("cannot save '" + captures.string() + "/demo_000.png'"), std::string::npos)
        << said;
    EXPECT_NE(said.find("cannot record '" + captures.string() + "/demo_000.gif'"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("recorded '" + run + "'"), std::string::npos) << said;
    for (const auto& file : fs::directory_iterator(dir)) {
        EXPECT_EQ(file.path().filename().string().find(".gif."), std::string::npos)
            << "a temporary file left: " << file.path();
    }
}
