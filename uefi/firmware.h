// The firmware as this application sees it: gnu-efi's declarations of the UEFI services, and
// what the firmware handed to efi_main.
#pragma once

extern "C" {
#include <efi.h>
}

// Set by efi_main before anything else runs.
extern EFI_SYSTEM_TABLE* firmware;
extern EFI_HANDLE this_image;

inline EFI_BOOT_SERVICES& boot_services() { return *firmware->BootServices; }

// Writes text to the firmware's standard error, each line end as CR LF.
void write_standard_error(const char* text, size_t length);

// Says why on the firmware's console and returns to the firmware with status; for what the
// application cannot go on without (memory, the screen, the keyboard).
[[noreturn]] void give_up(const char* why, EFI_STATUS status);

// Sets up the static objects (their constructors, in link order), and later destroys them
// (the functions they registered with atexit, newest first).
void construct_statics();
void destroy_statics();
