#include "uefi/firmware_clock.h"

namespace {

uint64_t counter() {
    uint32_t low, high;
    asm volatile("rdtsc" : "=a"(low), "=d"(high));
    return static_cast<uint64_t>(high) << 32 | low;
}

constexpr uint64_t short_ms = 10, measured_ms = 100;

}  // namespace

firmware_clock::firmware_clock() {
    if (boot_services().CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &timer_) != EFI_SUCCESS) {
        give_up("The firmware gave no timer.", EFI_UNSUPPORTED);
    }
    // A short stall and a long one: what a stall costs beyond its time (its call, an
    // emulator's lag) is in both, and the difference is measured_ms alone.
    const uint64_t short_start = counter();
    boot_services().Stall(short_ms * 1000);
    const uint64_t long_start = counter();
    boot_services().Stall((short_ms + measured_ms) * 1000);
    start_ = counter();
    counts_per_ms_ = ((start_ - long_start) - (long_start - short_start)) / measured_ms;
    if (counts_per_ms_ == 0) counts_per_ms_ = 1;
}

firmware_clock::~firmware_clock() { boot_services().CloseEvent(timer_); }

ticks firmware_clock::now() const {
    // In whole milliseconds and the rest, so that nothing overflows in years.
    const uint64_t counts = counter() - start_;
    const uint64_t ms = counts / counts_per_ms_, rest = counts % counts_per_ms_;
    return static_cast<ticks>(ms * ticks_per_ms + rest * ticks_per_ms / counts_per_ms_);
}

void firmware_clock::sleep(ticks span, EFI_EVENT wake) {
    if (span <= 0) return;
    if (span > timer_slack) {
        // In 100 ns units; the caller looks at the time again and sleeps on for the rest.
        const uint64_t units = static_cast<uint64_t>((span - timer_slack) * 10 / ticks_per_us);
        boot_services().SetTimer(timer_, TimerRelative, units ? units : 1);
        EFI_EVENT events[2] = {timer_, wake};
        UINTN which = 0;
        boot_services().WaitForEvent(wake ? 2 : 1, events, &which);
        boot_services().SetTimer(timer_, TimerCancel, 0);
        return;
    }
    boot_services().Stall(static_cast<UINTN>(span / ticks_per_us));
}
