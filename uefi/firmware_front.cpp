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

void firmware_front::take_strokes() {
    if (!strokes_) strokes_.emplace(*keys_);
    EFI_KEY_DATA key;
    while (input_->ReadKeyStrokeEx(input_, &key) == EFI_SUCCESS) {
        const mapped_key k =
            map_stroke({key.Key.ScanCode, static_cast<char16_t>(key.Key.UnicodeChar),
                        key.KeyState.KeyShiftState});
        if (k.known) strokes_->stroke(k.id, k.word, now());
    }
    strokes_->deliver(now());
}

void firmware_front::frame_shown() {
    ++shown_pace.frames;
    shown_pace.last_us = to_us(now());
}

void firmware_front::present_if_changed() {
    const ticks at = now();
    if (!shown_.changed(*display_, at)) return;
    capture(*display_, at, image_);
    screen_.present(image_);
}

void firmware_front::run_until(ticks t) {
    for (;;) {
        take_strokes();
        if (now() >= t) return;
        // Within a wait, whose end stays where it was: showing a frame takes milliseconds
        // under emulation, which a poll for the retrace, just before it, cannot spare.
        present_if_changed();
        const ticks at = now();
        if (at >= t) return;
        clock_.sleep(time_to_sleep(*keys_, at, t), input_->WaitForKeyEx);
    }
}

void firmware_front::run_until_key() {
    while (keys_->empty()) run_until(now() + 50 * ticks_per_ms);
}

void firmware_front::wait_for_a_key() {
    // Whatever was typed before the end does not count.
    EFI_KEY_DATA key;
    while (input_->ReadKeyStrokeEx(input_, &key) == EFI_SUCCESS) {
    }
    for (;;) {
        present_if_changed();
        if (input_->ReadKeyStrokeEx(input_, &key) == EFI_SUCCESS) return;
        clock_.sleep(50 * ticks_per_ms, input_->WaitForKeyEx);
    }
}
