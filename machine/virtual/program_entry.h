// The entry routine of the program a host build runs (run_demo, or a sample's), named by the
// build through PROGRAM_ENTRY.
#pragma once

[[noreturn]] void PROGRAM_ENTRY();
