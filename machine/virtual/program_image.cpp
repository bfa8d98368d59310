#include "machine/virtual/program_image.h"

#include <stddef.h>

#include <vector>

// Set by program_image.ld; null where the process is linked without it.
extern "C" [[gnu::weak]] char program_data_start[];
extern "C" [[gnu::weak]] char program_data_end[];

namespace {

size_t image_bytes() {
    return program_data_start ? static_cast<size_t>(program_data_end - program_data_start) : 0;
}

// Byte by byte and not instrumented: the range holds the sanitizer's red zones between
// variables, which are neither to be checked nor changed in meaning by the copy.
[[gnu::no_sanitize_address]] void copy_bytes(volatile char* to, const volatile char* from,
                                             size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
}

std::vector<char> take_image() {
    std::vector<char> image(image_bytes());
    copy_bytes(image.data(), program_data_start, image.size());
    return image;
}

// Taken while static objects are set up, before any program runs.
const std::vector<char> loaded_image = take_image();

}  // namespace

void load_program_image() { copy_bytes(program_data_start, loaded_image.data(), image_bytes()); }
