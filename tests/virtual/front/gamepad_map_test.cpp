// The controller's table: d-pad and stick as w a d x with the typematic's repeat, south as "c",
// Start as "b" only once held for a second.
#include "machine/virtual/front/gamepad_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t up = pad_bit(pad_control::up), left = pad_bit(pad_control::left),
                   south = pad_bit(pad_control::south), start = pad_bit(pad_control::start);
constexpr ticks ms = ticks_per_ms;

// The steps of a case go to one gamepad_keys in order of time, since each result depends on the
// state before it.
struct step {
    ticks at;
    gamepad_state state;
    std::string changes;  // each change as "+KEY" (down), "-KEY" (up) or "!KEY" (pressed)
};

// Feeds one state to the pad and spells out the changes in the order update gives them, so "-a +x"
// also requires that the old direction is let go before the new one goes down.
std::string changes_at(gamepad_keys& pad, const step& s) {
    gamepad_key_change changes[gamepad_binding_count];
    const int n = pad.update(s.state, s.at, changes);
    std::string said;
    for (int i = 0; i < n; ++i) {
        // Indexed by the action's numeric value, so the signs must stay in the order of
        // pad_key_action's enumerators.
        const char sign[] = {'+', '-', '!'};
        if (!said.empty()) said += ' ';
        said += sign[static_cast<int>(changes[i].action)];
        said += gamepad_bindings[changes[i].binding].key;
    }
    return said;
}

}  // namespace

// Here the stick does nothing at 0.4 or 0.2 of its travel and counts at 0.6 and 0.9, with positive
// y meaning down. While the d-pad and the stick both say left, "a" is held once and goes up only
// when both have let go. Two holds of Start of 900 ms each do not add up to one of a second.
TEST(gamepad_map, controls_become_key_changes) {
    const struct {
        const char* what;
        std::vector<step> steps;
    } cases[] = {
        {"the d-pad holds its key", {{0, {up}, "+w"}, {100 * ms, {up}, ""}, {200 * ms, {}, "-w"}}},
        {"the stick past its dead zone",
         {{0, {0, -0.4f, 0}, ""},
          {10 * ms, {0, -0.6f, 0}, "+a"},
          {20 * ms, {0, 0.2f, 0.9f}, "-a +x"},
          {30 * ms, {0, 0, 0}, "-x"}}},
        {"d-pad and stick together are one key",
         {{0, {left}, "+a"},
          {10 * ms, {left, -1, 0}, ""},
          {20 * ms, {0, -1, 0}, ""},
          {30 * ms, {}, "-a"}}},
        {"south is c", {{0, {south}, "+c"}, {10 * ms, {}, "-c"}}},
        {"Start held a second is b, once",
         {{0, {start}, ""},
          {999 * ms, {start}, ""},
          {1000 * ms, {start}, "!b"},
          {3000 * ms, {start}, ""},
          {3010 * ms, {}, ""}}},
        {"Start let go early is nothing",
         {{0, {start}, ""}, {900 * ms, {}, ""}, {1500 * ms, {start}, ""}, {2400 * ms, {}, ""}}},
        {"Start again is b again",
         {{0, {start}, ""},
          {1000 * ms, {start}, "!b"},
          {1100 * ms, {}, ""},
          {1200 * ms, {start}, ""},
          {2200 * ms, {start}, "!b"}}},
    };
    for (const auto& c : cases) {
        // A new pad for each case: a key or a Start hold left over from the last one would change
        // the first step's result.
        gamepad_keys pad;
        for (const step& s : c.steps) {
            EXPECT_EQ(changes_at(pad, s), s.changes) << c.what << " at " << s.at / ms << " ms";
        }
    }
}

TEST(gamepad_map, a_pending_hold_and_release) {
    gamepad_keys pad;
    ticks due = 0;
    EXPECT_FALSE(pad.hold_pending(due));
    EXPECT_EQ(changes_at(pad, {500 * ms, {start | up}, "+w"}), "+w");
    ASSERT_TRUE(pad.hold_pending(due));
    // Start went down at 500 ms and needs 1000 ms, so its press is due at 1500 ms. The "w" that
    // went down with it has no part in this.
    EXPECT_EQ(due, 1500 * ms);
    gamepad_key_change changes[gamepad_binding_count];
    // The one change is "w" going up. Start has not pressed its key yet, so it has nothing to let
    // go, and its hold is dropped.
    ASSERT_EQ(pad.release(changes), 1);
    EXPECT_EQ(changes[0].action, pad_key_action::up);
    EXPECT_FALSE(pad.hold_pending(due));
}

// On the keyboard: a direction repeats through the typematic; Start's b is one word.
TEST(gamepad_map, keys_reach_the_bios_with_the_pcs_repeat) {
    keyboard keys;
    gamepad_keys pad;
    gamepad_key_change changes[gamepad_binding_count];
    // update fills changes while the arguments are evaluated, so the array is ready when
    // apply_gamepad_changes reads it.
    apply_gamepad_changes(keys, changes, pad.update({pad_bit(pad_control::right)}, 0, changes), 0);
    // The first repeat falls at delay and the second at delay + period, so this one call owes two
    // words.
    keys.deliver_repeats(typematic::delay + typematic::period);
    apply_gamepad_changes(keys, changes,
                          pad.update({}, typematic::delay + typematic::period, changes),
                          typematic::delay + typematic::period);
    // The key went up at the moment of the second repeat, so this much later call must add
    // nothing.
    keys.deliver_repeats(10 * typematic::delay);
    std::vector<uint16_t> words;
    while (!keys.empty()) words.push_back(keys.buffer.pop());
    EXPECT_EQ(words, (std::vector<uint16_t>{0x2064, 0x2064, 0x2064}));  // d, then two repeats

    apply_gamepad_changes(keys, changes, pad.update({start}, 0, changes), 0);
    apply_gamepad_changes(keys, changes, pad.update({start}, 1000 * ms, changes), 1000 * ms);
    // Start is still down here, but its "b" was pressed rather than held, so four more seconds
    // bring no repeat.
    keys.deliver_repeats(5000 * ms);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.buffer.pop(), 0x3062);  // b
    EXPECT_TRUE(keys.empty());
}
