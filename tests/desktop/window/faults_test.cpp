// The window in this process, on SDL's offscreen driver, under faults: a clip that fails on a full
// disk (the title and the recording key follow it), and runs that end on a failure (the trace's
// reader gone, the whole run's recording on a full disk) with a clip running: every recording is
// still finished and said.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/files/gif_recording.h"
#include "desktop/window/window.h"
#include "machine/pc.h"
#include "machine/text.h"
#include "machine/virtual/front_end.h"
#include "screen/screen.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct observed {
    std::string title_recording, title_after_failure, title_after_key;
};
observed seen;
int trace_reader = -1;  // the read end of the trace's pipe, which the program closes
bool close_the_reader = false;

SDL_Window* the_window() {
    for (Uint32 id = 0; id < 16; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
}
std::string title() { return SDL_GetWindowTitle(the_window()); }

void press_record_key() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e = {};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym = {SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL | KMOD_LSHIFT, 0};
        SDL_PushEvent(&e);
    }
}

void wait_ms(uint32_t ms) {
    bios_wait(static_cast<uint16_t>(ms * 1000 >> 16), static_cast<uint16_t>(ms * 1000));
}

// A frame of noise, which a GIF cannot make small: a few of them fill a small disk.
void show_noise() {
    static uint32_t state = 1;
    for (uint8_t& pixel : back_buffer) {
        state = state * 1103515245u + 12345u;
        pixel = static_cast<uint8_t>(state >> 16);
    }
    show_buffer();
}

bool recording_in(const std::string& title) { return title.find("recording to") != title.npos; }

// Starts a clip and shows noise until the clip fails (at most 50 frames), then presses the
// recording key once more.
[[noreturn]] void clip_filling_the_disk() {
    bios_set_mode(mode_13h);
    show_noise();
    press_record_key();
    wait_ms(20);
    seen.title_recording = title();
    for (int frame = 0; frame < 50 && recording_in(title()); ++frame) show_noise();
    seen.title_after_failure = title();
    press_record_key();
    wait_ms(20);
    seen.title_after_key = title();
    exit_to_dos();
}

// Starts a clip, then meets a failure that ends the run: the trace's reader goes away, or the
// whole run's recording runs out of room.
[[noreturn]] void clip_then_failure() {
    bios_set_mode(mode_13h);
    // The whole run's recording is frames ahead of the clip: it is the first to fill the disk.
    for (int frame = 0; frame < 4; ++frame) show_noise();
    press_record_key();
    wait_ms(20);
    if (close_the_reader) close(trace_reader);
    for (int frame = 0; frame < 50; ++frame) show_noise();
    exit_to_dos();
}

// A file size limit for this process while it lives: its files stop growing there, as on a
// full disk (SIGXFSZ ignored, so the write fails instead).
class size_limit {
  public:
    explicit size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
    }
    ~size_limit() { setrlimit(RLIMIT_FSIZE, &before_); }
    size_limit(const size_limit&) = delete;
    size_limit& operator=(const size_limit&) = delete;

  private:
    rlimit before_;
};

std::vector<std::string> temporary_files(const fs::path& dir) {
    std::vector<std::string> left;
    for (const auto& f : fs::recursive_directory_iterator(dir)) {
        if (f.path().filename().string().find(".gif.") != std::string::npos) {
            left.push_back(f.path().filename());
        }
    }
    return left;
}

}  // namespace

TEST(window_faults, a_clip_that_fails_leaves_the_title_and_the_key_as_without_it) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const temp_folder folder("window-faults-test");
    window_options options;
    options.capture_dir = folder.path().string();
    testing::internal::CaptureStderr();
    int status;
    {
        const size_limit full(200'000);
        status = run_window(clip_filling_the_disk, options, nullptr);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << said;
    const std::string clip = (folder.path() / "demo_000.gif").string();
    EXPECT_NE(seen.title_recording.find("recording to " + clip), std::string::npos)
        << seen.title_recording;
    EXPECT_FALSE(recording_in(seen.title_after_failure)) << seen.title_after_failure;
    EXPECT_NE(said.find("cannot record '" + clip + "': File too large; the program goes on"),
              std::string::npos)
        << said;
    // The key then starts a new clip, as the title said it would.
    EXPECT_NE(seen.title_after_key.find("recording to " + clip), std::string::npos)
        << seen.title_after_key;
    EXPECT_EQ(temporary_files(folder.path()), std::vector<std::string>{});
}

TEST(window_faults, a_run_that_ends_on_a_failure_finishes_and_says_every_recording) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    signal(SIGPIPE, SIG_IGN);
    const struct {
        const char* what;
        bool trace_reader_goes;
        rlim_t file_size;
        std::string failure;
        bool run_kept;
    } cases[] = {
        {"the trace's reader goes away", true, RLIM_INFINITY, ": Broken pipe", true},
        {"the whole run's recording on a full disk", false, 500'000, ": File too large", false},
    };
    for (const auto& c : cases) {
        const temp_folder folder("window-faults-test");
        const std::string run = (folder.path() / "run.gif").string();
        int pipe_ends[2];
        ASSERT_EQ(pipe(pipe_ends), 0);
        trace_reader = pipe_ends[0];
        close_the_reader = c.trace_reader_goes;
        const std::string trace = "/dev/fd/" + std::to_string(pipe_ends[1]);
        window_options options;
        options.capture_dir = folder.path().string();
        options.record_path = run.c_str();
        testing::internal::CaptureStderr();
        std::string failure;
        {
            const size_limit full(c.file_size);
            try {
                run_window(clip_then_failure, options,
                           c.trace_reader_goes ? trace.c_str() : nullptr);
            } catch (const host_failure& f) {
                failure = f.what;
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        close(pipe_ends[1]);
        if (!c.trace_reader_goes) close(pipe_ends[0]);
        EXPECT_NE(failure.find(c.failure), std::string::npos) << c.what << ": " << failure;
        const std::string clip = (folder.path() / "demo_000.gif").string();
        std::vector<gif_frame> frames;
        EXPECT_TRUE(read_gif(clip, frames)) << c.what;
        EXPECT_NE(said.find("recorded '" + clip + "'"), std::string::npos)
            << c.what << ": " << said;
        EXPECT_EQ(read_gif(run, frames), c.run_kept) << c.what;
        EXPECT_EQ(said.find("recorded '" + run + "'") != std::string::npos, c.run_kept)
            << c.what << ": " << said;
        EXPECT_EQ(temporary_files(folder.path()), std::vector<std::string>{}) << c.what;
    }
}
