// The window front-end in this process, on SDL's offscreen video driver: host key events as the
// BIOS sees them, the window's own keys, and the picture it presents.
#include "desktop/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/files/gif_recording.h"
#include "desktop/files/png_file.h"
#include "machine/pc.h"
#include "machine/text.h"
#include "machine/virtual/picture.h"
#include "screen/screen.h"
#include "tests/frames.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct observed {
    std::vector<uint16_t> words;       // the key words the BIOS delivered, in order
    std::vector<uint16_t> held_words;  // those while x was held
    int held_ms = 0;            // how long x was held, in host time: more than 530 on a busy host
    int width = 0, height = 0;  // the window's picture
    std::vector<uint32_t> pixels;            // ARGB
    int full_width = 0, full_height = 0;     // the picture's size after Alt+Enter
    int pointer_in_fullscreen = SDL_ENABLE;  // SDL_ShowCursor's state then
};
observed seen;

void push_key(SDL_EventType type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE,
              Uint8 repeat = 0) {
    SDL_Event e = {};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// The window the program runs in (the only one).
SDL_Window* the_window() {
    for (Uint32 id = 0; id < 16; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
}

void wait_ms(uint32_t ms) {
    bios_wait(static_cast<uint16_t>(ms * 1000 >> 16), static_cast<uint16_t>(ms * 1000));
}

void take_keys() {
    while (bios_key_ready()) seen.words.push_back(bios_key_read());
}

// The program the window runs: a frame, then keys as a host would send them.
[[noreturn]] void probe_program() {
    bios_set_mode(mode_13h);
    clear_buffer(1);
    draw_sprite(10, 10);
    show_buffer();

    push_key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D);
    push_key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D, KMOD_NONE, 1);  // the host's repeat: unused
    push_key(SDL_KEYUP, SDLK_d, SDL_SCANCODE_D);
    push_key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_CAPS);
    push_key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    push_key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS);
    push_key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    push_key(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    push_key(SDL_KEYUP, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    push_key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    push_key(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C);
    // The window's own key for a screenshot never reaches the program.
    push_key(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL);
    wait_ms(20);
    take_keys();
    // Held for 530 ms: the press, and a repeat at 500 ms (the next would be at 592 ms) made by
    // the virtual keyboard, whatever the host's own repeat does meanwhile.
    const auto held_from = std::chrono::steady_clock::now();
    push_key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X);
    push_key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_NONE, 1);
    wait_ms(530);
    seen.held_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - held_from)
                                        .count());
    push_key(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X);
    wait_ms(200);
    while (bios_key_ready()) seen.held_words.push_back(bios_key_read());

    SDL_Renderer* renderer = SDL_GetRenderer(the_window());
    SDL_GetRendererOutputSize(renderer, &seen.width, &seen.height);
    seen.pixels.resize(static_cast<size_t>(seen.width) * seen.height);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, seen.pixels.data(),
                         seen.width * 4);

    // Alt+Enter: fullscreen, and no key for the program.
    push_key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    wait_ms(50);
    take_keys();
    SDL_GetRendererOutputSize(renderer, &seen.full_width, &seen.full_height);
    seen.pointer_in_fullscreen = SDL_ShowCursor(SDL_QUERY);
    exit_to_dos();
}

uint32_t argb_of(uint8_t index) {
    const rgb6& c = default_palette[index];
    return 0xFF000000u | static_cast<uint32_t>(dac_to_8bit(c.r)) << 16 |
           static_cast<uint32_t>(dac_to_8bit(c.g)) << 8 | dac_to_8bit(c.b);
}

}  // namespace

TEST(window, keys_pictures_and_its_own_keys_on_the_offscreen_driver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const temp_folder folder("window-test");
    const fs::path& dir = folder.path();
    window_options options;
    options.capture_dir = dir.string();
    ASSERT_EQ(run_window(probe_program, options, nullptr), 0);

    const std::vector<uint16_t> want = {0x2064, 0x1E41, 0x1E61, 0x4D00, 0x2E03};
    EXPECT_EQ(seen.words, want) << "d once (no host repeat), A with Caps Lock, a with Shift and "
                                   "Caps Lock, right, Ctrl+C; nothing for Ctrl+F5 or Alt+Enter";
    // The press and the repeat at 500 ms; a host too busy to end the hold in time gives the
    // repeats due while it was held (the next at 592 ms), and never one of the host's own.
    size_t repeats = 1;
    while (500 + 1000 * static_cast<int>(repeats) * 10 / 109 <= seen.held_ms) ++repeats;
    EXPECT_GE(seen.held_words.size(), 2u) << "x held 530 ms";
    EXPECT_LE(seen.held_words.size(), 1 + repeats) << "x held " << seen.held_ms << " ms";
    EXPECT_EQ(seen.held_words, std::vector<uint16_t>(seen.held_words.size(), 0x2D78));
    EXPECT_GT(seen.full_width * seen.full_height, seen.width * seen.height)
        << "Alt+Enter made the window fullscreen";
    EXPECT_EQ(seen.pointer_in_fullscreen, SDL_DISABLE) << "the pointer shows in fullscreen";
    EXPECT_TRUE(fs::exists(dir / "demo_000.png")) << "Ctrl+F5 saved a screenshot";
    indexed_image shot;
    ASSERT_TRUE(read_png((dir / "demo_000.png").string(), shot));
    EXPECT_EQ(shot.width, 320);
    const auto frame = expected_frame(1, 10, 10);
    EXPECT_EQ(first_difference(frame, shot.pixels.data()), std::make_pair(-1, -1));

    // 960 x 720: 4:3 at 3x. Each pixel of the frame shows its exact colour at its centre, and
    // an edge blends over at most one pixel of the window (crisp, no smoothing across pixels).
    ASSERT_EQ(seen.width, 960);
    ASSERT_EQ(seen.height, 720);
    auto at = [&](int x, int y) { return seen.pixels[static_cast<size_t>(y) * seen.width + x]; };
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int cx = x * 3 + 1, cy = y * 36 / 10 + 1;
            ASSERT_EQ(at(cx, cy), argb_of(frame[static_cast<size_t>(y) * 320 + x]))
                << "pixel (" << x << ", " << y << ")";
        }
    }
    const uint32_t grey = argb_of(7), blue = argb_of(1);  // sprite row 3 starts at column 10
    int blended = 0;
    for (int x = 24; x < 36; ++x)
        blended += at(x, 13 * 36 / 10 + 1) != grey && at(x, 13 * 36 / 10 + 1) != blue;
    EXPECT_LE(blended, 1) << "the edge of the sprite is smoothed over " << blended << " pixels";
}

namespace {

[[noreturn]] void closed_program() {
    bios_set_mode(mode_13h);
    SDL_Event close = {};
    close.type = SDL_QUIT;  // what closing the window sends
    SDL_PushEvent(&close);
    wait_ms(50);
    bios_set_mode(mode_text);  // not reached: the machine is switched off in the wait
    exit_to_dos();
}

}  // namespace

TEST(window, closing_it_switches_the_machine_off_with_status_0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(run_window(closed_program, window_options{}, nullptr), 0);
}

namespace {

// Shows one frame, then leaves for text mode with a line on the screen, as the demo does on "b".
[[noreturn]] void frame_then_text() {
    bios_set_mode(mode_13h);
    clear_buffer(1);
    show_buffer();
    bios_set_mode(mode_text);
    print_line("bye$");
    exit_to_dos();
}

}  // namespace

// A recording shows what the display shows: the frames, then the text screen the program left.
TEST(window, a_recording_ends_on_the_text_screen_the_program_left) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const temp_folder folder("window-record-test");
    const std::string run = (folder.path() / "run.gif").string();
    window_options options;
    options.capture_dir = folder.path().string();
    options.record_path = run.c_str();
    ASSERT_EQ(run_window(frame_then_text, options, nullptr), 0);

    std::vector<gif_frame> frames;
    ASSERT_TRUE(read_gif(run, frames));
    ASSERT_GE(frames.size(), 2u);
    const indexed_image& first = frames.front().image;
    EXPECT_EQ(first.width, 320);
    EXPECT_EQ(std::count(first.pixels.begin(), first.pixels.end(), 1), 320 * 200)
        << "the frame shown";
    const indexed_image& last = frames.back().image;
    EXPECT_NE(std::count(last.pixels.begin(), last.pixels.end(), 7), 0)
        << "the text screen's light grey letters";
    EXPECT_EQ(std::count(last.pixels.begin(), last.pixels.end(), 1), 0) << "not the frame";
}
