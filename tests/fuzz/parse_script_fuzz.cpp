// libFuzzer target: any bytes as a script. The parser must either give events in time order
// within the limits, or one "FILE:LINE: ..." error of sane length with no events.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "desktop/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const parsed_script s =
        parse_script(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (!s.error.empty()) {
        if (!s.events.empty() || s.error.rfind("fuzz.txt:", 0) != 0 || s.error.size() > 300) {
            abort();
        }
        for (const char c : s.error) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                abort();  // escaped for terminals
        }
        return 0;
    }
    ticks last = 0;
    for (const script_event& e : s.events) {
        if (e.at < last || e.at > script_last_ms * ticks_per_ms) abort();
        last = e.at;
    }
    return 0;
}
