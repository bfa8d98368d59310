#include "uefi/firmware_clock.h"

#include "machine/virtual/front/real_time.h"
#include "uefi/acpi_timer.h"

namespace {

uint64_t counter() {
    uint32_t low, high;
    asm volatile("rdtsc" : "=a"(low), "=d"(high));
    return static_cast<uint64_t>(high) << 32 | low;
}

constexpr uint64_t short_ms = 10, measured_ms = 100;

// The counter's counts a millisecond over measured_ms of the ACPI timer.
uint64_t counts_per_ms(const acpi_timer& timer) {
    const uint32_t start = timer.count();
    const uint64_t counter_start = counter();
    const uint32_t span = static_cast<uint32_t>(acpi_timer::hertz * measured_ms / 1000);
    uint32_t elapsed;
    while ((elapsed = (timer.count() - start) & timer.mask()) < span) {
    }
    const uint64_t counts = counter() - counter_start;
    return counts * acpi_timer::hertz / (uint64_t{elapsed} * 1000);
}

// The same by the firmware's Stall, where there is no ACPI timer: a short stall and a long
// one, so that what a stall costs beyond its time (its call) is in both, and the difference is
// measured_ms alone.
uint64_t counts_per_ms() {
    const uint64_t short_start = counter();
    boot_services().Stall(short_ms * 1000);
    const uint64_t long_start = counter();
    boot_services().Stall((short_ms + measured_ms) * 1000);
    const uint64_t end = counter();
    return ((end - long_start) - (long_start - short_start)) / measured_ms;
}

}  // namespace

firmware_clock::firmware_clock() {
    if (boot_services().CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &timer_) != EFI_SUCCESS) {
        give_up("The firmware gave no timer.", EFI_UNSUPPORTED);
    }
    // Three times, the median: a host that stops the emulated PC now and then spoils one.
    const acpi_timer timer;
    uint64_t counts[3];
    for (uint64_t& c : counts) c = timer.found() ? counts_per_ms(timer) : counts_per_ms();
    const uint64_t low = counts[0] < counts[1] ? counts[0] : counts[1];
    const uint64_t high = counts[0] < counts[1] ? counts[1] : counts[0];
    counts_per_ms_ = counts[2] < low ? low : counts[2] > high ? high : counts[2];
    start_ = counter();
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
    // Grain 1: the timer counts in 100 ns, so its wait is the span less the slack, unrounded.
    const sleep_plan plan = plan_sleep(span, 1, timer_slack);
    if (plan.coarse > 0) {
        // The caller looks at the time again and sleeps on for the rest.
        const uint64_t units = static_cast<uint64_t>(plan.coarse * 10 / ticks_per_us);
        boot_services().SetTimer(timer_, TimerRelative, units ? units : 1);
        EFI_EVENT events[2] = {timer_, wake};
        UINTN which = 0;
        boot_services().WaitForEvent(wake ? 2 : 1, events, &which);
        boot_services().SetTimer(timer_, TimerCancel, 0);
        return;
    }
    if (plan.rest > 0) boot_services().Stall(static_cast<UINTN>(plan.rest / ticks_per_us));
}
