// The UEFI application: the program (PROGRAM_ENTRY) on the virtual PC from power-on, drawn
// through GOP, until it ends; then its text screen, what it returned and a key to go back to
// the firmware.
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/program_entry.h"
#include "machine/virtual/virtual_pc.h"
#include "uefi/end_screen.h"
#include "uefi/firmware.h"
#include "uefi/firmware_front.h"

extern "C" EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* table) {
    firmware = table;
    this_image = image;
    construct_statics();
    program_name = PROGRAM_NAME;
    // The firmware's watchdog would restart the PC five minutes into the program.
    boot_services().SetWatchdogTimer(0, 0, 0, nullptr);
    table->ConOut->EnableCursor(table->ConOut, false);

    // On the pool, not the firmware's small stack: the machine holds 64 KiB of display memory.
    auto* front = new firmware_front;
    auto* pc = new virtual_pc(*front, nullptr, PROGRAM_ENTRY);
    const int code = pc->run();
    write_end_message(pc->display, code);
    front->wait_for_a_key();
    delete pc;
    delete front;
    destroy_statics();

    table->ConOut->ClearScreen(table->ConOut);
    return EFI_SUCCESS;
}
