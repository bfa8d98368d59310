// The C and C++ run-time the portable code needs on the firmware, where there is no library:
// memory from the firmware's pool, the mem* and string routines the compiler and the headers
// call, and static objects. The C library's streams are in stdio.cpp.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <new>

#include "uefi/firmware.h"

EFI_SYSTEM_TABLE* firmware = nullptr;
EFI_HANDLE this_image = nullptr;

void write_standard_error(const char* text, size_t length) {
    if (!firmware || !firmware->StdErr) return;
    CHAR16 wide[128];
    size_t used = 0;
    const auto flush = [&] {
        wide[used] = 0;
        firmware->StdErr->OutputString(firmware->StdErr, wide);
        used = 0;
    };
    for (size_t i = 0; i < length; ++i) {
        if (used + 3 >= sizeof wide / sizeof wide[0]) flush();
        if (text[i] == '\n') wide[used++] = '\r';
        wide[used++] = static_cast<unsigned char>(text[i]);
    }
    flush();
}

namespace {

void (*exit_functions[32])();
int exit_count = 0;

}  // namespace

void give_up(const char* why, EFI_STATUS status) {
    write_standard_error(why, strlen(why));
    write_standard_error("\n", 1);
    boot_services().Exit(this_image, status, 0, nullptr);
    for (;;) {
    }
}

// The constructors GNU ld gathers for a PE image: -1, the list, 0. Called last to first, as
// MinGW's own start-up does.
extern "C" void (*__CTOR_LIST__[])();

void construct_statics() {
    size_t count = 0;
    while (__CTOR_LIST__[count + 1]) ++count;
    for (size_t i = count; i >= 1; --i) __CTOR_LIST__[i]();
}

void destroy_statics() {
    while (exit_count > 0) exit_functions[--exit_count]();
}

extern "C" {

int atexit(void (*function)()) {
    if (exit_count == sizeof exit_functions / sizeof exit_functions[0]) return -1;
    exit_functions[exit_count++] = function;
    return 0;
}

// The string instructions: short, and fast on any x86-64 since the copy is the CPU's own.
void* memcpy(void* to, const void* from, size_t n) {
    void* d = to;
    asm volatile("rep movsb" : "+D"(d), "+S"(from), "+c"(n) : : "memory");
    return to;
}

void* memmove(void* to, const void* from, size_t n) {
    if (to <= from || static_cast<const char*>(from) + n <= to) return memcpy(to, from, n);
    char* d = static_cast<char*>(to) + n - 1;
    const char* s = static_cast<const char*>(from) + n - 1;
    asm volatile("std; rep movsb; cld" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
    return to;
}

void* memset(void* to, int value, size_t n) {
    void* d = to;
    asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(value) : "memory");
    return to;
}

int memcmp(const void* a, const void* b, size_t n) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) return x[i] - y[i];
    }
    return 0;
}

size_t strlen(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

}  // extern "C"

// Memory from the firmware's pool; none left is the end of the application.
void* operator new(size_t bytes) {
    void* p = nullptr;
    if (boot_services().AllocatePool(EfiLoaderData, bytes ? bytes : 1, &p) != EFI_SUCCESS) {
        give_up("Out of memory.", EFI_OUT_OF_RESOURCES);
    }
    return p;
}
void* operator new[](size_t bytes) { return operator new(bytes); }
void operator delete(void* p) noexcept {
    if (p) boot_services().FreePool(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

// What the library headers call where a hosted build would throw.
namespace std {
void __throw_bad_alloc() { give_up("Out of memory.", EFI_OUT_OF_RESOURCES); }
void __throw_length_error(const char* what) { give_up(what, EFI_ABORTED); }
void __throw_logic_error(const char* what) { give_up(what, EFI_ABORTED); }
}  // namespace std

extern "C" void __cxa_pure_virtual() {
    give_up("A pure virtual function was called.", EFI_ABORTED);
}
