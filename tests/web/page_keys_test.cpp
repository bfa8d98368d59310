#include "web/page_keys.h"

#include <gtest/gtest.h>

namespace {

constexpr int not_pressed = -1, no_word = -2;

}  // namespace

// Each KeyboardEvent the page may see: the word the BIOS gets (or none, or not even a key
// press), and whether the page takes the key from the browser.
TEST(page_keys, words_and_what_stays_the_browsers) {
    const struct {
        page_key_event event;
        int word;
        bool taken;
    } cases[] = {
        {{"d", "KeyD"}, 0x2064, true},
        {{"D", "KeyD", true}, 0x2044, true},
        {{"b", "KeyB"}, 0x3062, true},
        {{" ", "Space"}, 0x3920, true},
        {{"Enter", "Enter"}, 0x1C0D, true},
        {{"Escape", "Escape"}, 0x011B, true},
        {{"ArrowRight", "ArrowRight"}, 0x4D00, true},
        {{"ArrowUp", "ArrowUp", true}, 0x4800, true},
        {{"F1", "F1"}, 0x3B00, true},
        {{"F10", "F10"}, 0x4400, true},
        {{"8", "Numpad8"}, 0x4838, true},
        {{"ArrowUp", "Numpad8"}, 0x4800, true},
        {{"Clear", "Numpad5"}, no_word, true},
        // By place, whatever the layout made of it: Russian, Greek, French, German.
        {{"ф", "KeyA"}, 0x1E61, true},
        {{"Ф", "KeyA", true}, 0x1E41, true},
        {{"Ф", "KeyA", false, false, false, false, true}, 0x1E41, true},
        {{"ф", "KeyA", true, false, false, false, true}, 0x1E61, true},
        {{"δ", "KeyD"}, 0x2064, true},
        {{"q", "KeyA"}, 0x1E61, true},
        {{"&", "Digit1"}, 0x0231, true},
        {{"1", "Digit1", true}, 0x0221, true},
        {{"1", "Digit1", false, false, false, false, true}, 0x0231, true},
        {{"Dead", "BracketLeft"}, 0x1A5B, true},
        {{"ü", "BracketLeft", true}, 0x1A7B, true},
        {{"z", "KeyY"}, 0x1579, true},
        {{"ж", "Semicolon"}, 0x273B, true},
        {{"Ж", "Semicolon", true}, 0x273A, true},
        // Without a place (some on-screen keyboards), the character itself.
        {{"d", ""}, 0x2064, true},
        {{"ф", ""}, not_pressed, false},
        {{"ф", "KeyA", false, true}, 0x1E01, false},
        // Ctrl and Alt reach the program, as on a PC, but the browser keeps its shortcut.
        {{"l", "KeyL", false, true}, 0x260C, false},
        {{"r", "KeyR", false, true}, 0x1312, false},
        {{"f", "KeyF", false, false, true}, 0x2100, false},
        // The browser's own: never taken, never pressed.
        {{"Tab", "Tab"}, not_pressed, false},
        {{"Tab", "Tab", true}, not_pressed, false},
        {{"F5", "F5"}, not_pressed, false},
        {{"F11", "F11"}, not_pressed, false},
        {{"F12", "F12"}, not_pressed, false},
        {{"d", "KeyD", false, false, false, true}, not_pressed, false},
        {{"v", "KeyV", false, false, false, true}, not_pressed, false},
        // Keys the PC has no word for, or that are not keys of their own.
        {{"Shift", "ShiftLeft", true}, not_pressed, false},
        {{"Control", "ControlLeft", false, true}, not_pressed, false},
        {{"CapsLock", "CapsLock"}, not_pressed, false},
        {{"AudioVolumeUp", ""}, not_pressed, false},
        {{"", ""}, not_pressed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event.key) + " / " + std::string(c.event.code));
        const page_key_action action = decide_page_key(c.event);
        EXPECT_EQ(action.take, c.taken);
        EXPECT_EQ(action.press, c.word != not_pressed);
        if (c.word >= 0) {
            ASSERT_TRUE(action.word.has_value());
            EXPECT_EQ(*action.word, c.word);
        } else {
            EXPECT_FALSE(action.word.has_value());
        }
    }
}
