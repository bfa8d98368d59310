// Must not compile: a DOS text without its "$". With ENDED defined, the same text with its "$"
// must compile, so that the failure is the missing "$" and nothing else.
#include "machine/text.h"

#ifdef ENDED
void write_unended() { print_text("no end$"); }
#else
void write_unended() { print_text("no end"); }
#endif
