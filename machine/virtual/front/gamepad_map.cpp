/*
 * Turns controller readings into key changes and feeds them to the keyboard. Buttons and stick
 * merge into one mask of controls, which update compares with the mask of its previous call, so
 * readings must come in time order. The resulting changes go to apply_gamepad_changes, which
 * presses or releases the keys they name.
 */
#include "machine/virtual/front/gamepad_map.h"

#include "machine/virtual/key_words.h"

uint32_t controls_of_standard_buttons(uint32_t pressed) {
    uint32_t controls = 0;
    for (const auto& b : standard_gamepad_buttons) {
        if (pressed & (1u << b.index)) controls |= pad_bit(b.control);
    }
    return controls;
}

uint32_t controls_held(const gamepad_state& s) {
    uint32_t held = s.buttons;
    // The stick adds to the buttons, so d-pad and stick held the same way are one control; a lean
    // of exactly 0.5 counts.
    if (s.stick_x <= -stick_dead_zone) held |= pad_bit(pad_control::left);
    if (s.stick_x >= stick_dead_zone) held |= pad_bit(pad_control::right);
    if (s.stick_y <= -stick_dead_zone) held |= pad_bit(pad_control::up);
    if (s.stick_y >= stick_dead_zone) held |= pad_bit(pad_control::down);
    return held;
}

int gamepad_keys::update(const gamepad_state& s, ticks t,
                         gamepad_key_change (&changes)[gamepad_binding_count]) {
    const uint32_t held = controls_held(s);
    int n = 0;
    for (int i = 0; i < gamepad_binding_count; ++i) {
        const gamepad_binding& b = gamepad_bindings[i];
        const uint32_t bit = 1u << i;
        const bool now = (held & pad_bit(b.control)) != 0;
        const bool before = (held_ & pad_bit(b.control)) != 0;
        if (now && !before) {
            // A hold is timed from the first update that sees the control down, not from the press
            // itself.
            since_[i] = t;
            fired_ &= ~bit;
        }
        if (b.hold == 0) {
            if (now != ((down_ & bit) != 0)) {
                down_ ^= bit;
                changes[n++] = {i, now ? pad_key_action::down : pad_key_action::up};
            }
        } else if (now && !(fired_ & bit) && t - since_[i] >= b.hold) {
            // Marking the press keeps it to one per hold: Start seen at 0 ms fires at the first
            // update from 1000 ms on, then not again until it is let go.
            fired_ |= bit;
            changes[n++] = {i, pad_key_action::press};
        } else if (!now) {
            fired_ &= ~bit;
        }
    }
    held_ = held;
    return n;
}

// due is written only when the result is true; with several holds waiting it is the earliest.
bool gamepad_keys::hold_pending(ticks& due) const {
    bool pending = false;
    for (int i = 0; i < gamepad_binding_count; ++i) {
        const gamepad_binding& b = gamepad_bindings[i];
        if (b.hold == 0 || !(held_ & pad_bit(b.control)) || (fired_ & (1u << i))) continue;
        const ticks at = since_[i] + b.hold;
        if (!pending || at < due) due = at;
        pending = true;
    }
    return pending;
}

int gamepad_keys::release(gamepad_key_change (&changes)[gamepad_binding_count]) {
    int n = 0;
    for (int i = 0; i < gamepad_binding_count; ++i) {
        // Only bindings without a hold ever set down_, so a hold binding needs no key up here.
        if (down_ & (1u << i)) changes[n++] = {i, pad_key_action::up};
    }
    down_ = 0;
    held_ = 0;
    fired_ = 0;
    return n;
}

void apply_gamepad_changes(keyboard& keys, const gamepad_key_change* changes, int count, ticks t) {
    for (int i = 0; i < count; ++i) {
        const gamepad_key_change& c = changes[i];
        const int id = gamepad_key_id(c.binding);
        if (c.action == pad_key_action::up) {
            keys.key_up(id);
            continue;
        }
        const std::optional<uint16_t> word =
            look_up_key(gamepad_bindings[c.binding].key, modifier::none).word;
        if (c.action == pad_key_action::down) {
            keys.key_down(id, word, t);
        } else if (word) {
            keys.press(*word);
        }
    }
}
