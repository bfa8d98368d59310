// A game controller in the window, in this process: a virtual SDL controller whose d-pad gives
// d with the PC's repeat, whose south button gives c, and whose Start gives b only once held
// for a second.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "desktop/window/window.h"
#include "machine/pc.h"
#include "machine/text.h"

namespace {

std::vector<uint16_t> tapped, held, short_start, long_start;
bool opened = false;

void wait_ms(uint32_t ms) {
    bios_wait(static_cast<uint16_t>(ms * 1000 >> 16), static_cast<uint16_t>(ms * 1000));
}

std::vector<uint16_t> keys_read() {
    std::vector<uint16_t> words;
    while (bios_key_ready()) words.push_back(bios_key_read());
    return words;
}

// Presses and lets go the virtual controller's buttons as a player would.
[[noreturn]] void controller_program() {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* pad = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!pad) exit_to_dos();
    wait_ms(50);
    opened = true;
    const auto set = [&](SDL_GameControllerButton b, bool down, uint32_t then_ms) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        wait_ms(then_ms);
    };
    set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, 50);
    set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, 50);
    set(SDL_CONTROLLER_BUTTON_A, true, 50);
    set(SDL_CONTROLLER_BUTTON_A, false, 50);
    tapped = keys_read();
    // Held 620 ms: the press and a repeat at 500 ms.
    set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, 620);
    set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, 200);
    held = keys_read();
    set(SDL_CONTROLLER_BUTTON_START, true, 500);
    set(SDL_CONTROLLER_BUTTON_START, false, 700);
    short_start = keys_read();
    set(SDL_CONTROLLER_BUTTON_START, true, 1200);
    set(SDL_CONTROLLER_BUTTON_START, false, 50);
    long_start = keys_read();
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    exit_to_dos();
}

}  // namespace

TEST(window, a_controller_gives_keys_by_the_kits_table) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL gives controller input only to a window with the focus, which an offscreen one never
    // has.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    ASSERT_EQ(run_window(controller_program, window_options{}, nullptr), 0);
    ASSERT_TRUE(opened) << "no virtual controller: " << SDL_GetError();
    EXPECT_EQ(tapped, (std::vector<uint16_t>{0x2064, 0x2E63})) << "d-pad right: d; south: c";
    ASSERT_GE(held.size(), 2u) << "d-pad left held past the typematic's delay";
    EXPECT_EQ(held, std::vector<uint16_t>(held.size(), 0x1E61)) << "a, repeated";
    EXPECT_EQ(short_start, std::vector<uint16_t>{}) << "Start let go within a second: nothing";
    EXPECT_EQ(long_start, std::vector<uint16_t>{0x3062}) << "Start held a second: b";
}
