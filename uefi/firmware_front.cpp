/*
 * Joins the firmware's keyboard, clock and screen to the running machine. Keystrokes are drained
 * and mapped, then timed by strokes_, while pictures go out only when picture_ yields one. Sleeps
 * end early on the keyboard's event.
 */
#include "uefi/firmware_front.h"

#include "uefi/key_map.h"

pace_note shown_pace = {"demo pace note", 0, 0};

firmware_front::firmware_front() {
    EFI_GUID guid = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID;
    if (boot_services().HandleProtocol(firmware->ConsoleInHandle, &guid,
                                       reinterpret_cast<void**>(&input_)) != EFI_SUCCESS ||
        !input_) {
        give_up("The firmware has no keyboard input (Simple Text Input Ex).", EFI_UNSUPPORTED);
    }
}

void firmware_front::take_events() {
    if (!strokes_) strokes_.emplace(*keys_);
    EFI_KEY_DATA key;
    while (input_->ReadKeyStrokeEx(input_, &key) == EFI_SUCCESS) {
        const mapped_key k =
            map_stroke({key.Key.ScanCode, static_cast<char16_t>(key.Key.UnicodeChar),
                        key.KeyState.KeyShiftState});
        if (k.known) strokes_->stroke(k.id, k.word, now());
    }
    // The queue is drained first, so a repeat already waiting marks its key as held before
    // deliver() can judge it let go.
    strokes_->deliver(now());
}

void firmware_front::frame_shown() {
    ++shown_pace.frames;
    shown_pace.last_us = to_us(now());
}

void firmware_front::present_if_changed() {
    if (const indexed_image* image = picture_.take(*display_, now())) screen_.present(*image);
}

void firmware_front::sleep_for(ticks wake) {
    // The deadline is fixed before drawing: of 10 ms asked, 4 ms spent presenting leave 6 to
    // sleep.
    const ticks until = now() + wake;
    present_if_changed();
    clock_.sleep(until - now(), input_->WaitForKeyEx);
}

void firmware_front::wait_for_a_key() {
    // Whatever was typed before the end does not count.
    EFI_KEY_DATA key;
    while (input_->ReadKeyStrokeEx(input_, &key) == EFI_SUCCESS) {
    }
    for (;;) {
        present_if_changed();
        if (input_->ReadKeyStrokeEx(input_, &key) == EFI_SUCCESS) return;
        // The 50 ms limit brings the loop round to redraw without a key.
        clock_.sleep(50 * ticks_per_ms, input_->WaitForKeyEx);
    }
}
