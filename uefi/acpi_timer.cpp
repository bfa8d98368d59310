#include "uefi/acpi_timer.h"

#include <string.h>

#include "uefi/firmware.h"

namespace {

// Where the fields are (ACPI 6, tables 5-3, 5-5 and 5-9); read with memcpy, since the tables
// need not be aligned.
constexpr size_t rsdp_xsdt = 24;      // the XSDT's address in the RSDP (revision 2 on)
constexpr size_t header_bytes = 36;   // every table's header; the XSDT's entries follow
constexpr size_t header_length = 4;   // a table's length in its header
constexpr size_t fadt_pm_timer = 76;  // PM_TMR_BLK, the timer's I/O port
constexpr size_t fadt_flags = 112;    // bit 8, TMR_VAL_EXT: the timer is 32 bits wide
constexpr uint32_t timer_32_bits = 1u << 8;

template <typename T>
T field(const uint8_t* table, size_t offset) {
    T value;
    memcpy(&value, table + offset, sizeof value);
    return value;
}

const uint8_t* find_fadt() {
    EFI_GUID acpi_20 = ACPI_20_TABLE_GUID;
    for (UINTN i = 0; i < firmware->NumberOfTableEntries; ++i) {
        const EFI_CONFIGURATION_TABLE& entry = firmware->ConfigurationTable[i];
        if (memcmp(&entry.VendorGuid, &acpi_20, sizeof acpi_20) != 0) continue;
        const auto* rsdp = static_cast<const uint8_t*>(entry.VendorTable);
        const auto* xsdt = reinterpret_cast<const uint8_t*>(field<uint64_t>(rsdp, rsdp_xsdt));
        if (!xsdt || memcmp(xsdt, "XSDT", 4) != 0) return nullptr;
        const uint32_t length = field<uint32_t>(xsdt, header_length);
        for (size_t at = header_bytes; at + 8 <= length; at += 8) {
            const auto* table = reinterpret_cast<const uint8_t*>(field<uint64_t>(xsdt, at));
            if (table && memcmp(table, "FACP", 4) == 0) return table;
        }
    }
    return nullptr;
}

}  // namespace

acpi_timer::acpi_timer() {
    const uint8_t* fadt = find_fadt();
    if (!fadt || field<uint32_t>(fadt, header_length) < fadt_flags + 4) return;
    const uint32_t port = field<uint32_t>(fadt, fadt_pm_timer);
    if (port == 0 || port > 0xFFFF) return;
    port_ = static_cast<uint16_t>(port);
    wide_ = (field<uint32_t>(fadt, fadt_flags) & timer_32_bits) != 0;
}

uint32_t acpi_timer::count() const {
    uint32_t value;
    asm volatile("inl %w1, %0" : "=a"(value) : "Nd"(port_));
    return value & mask();
}
