// Must not compile: a DOS text without its "$".
#include "machine/text.h"

void write_unended() { print_text("no end"); }
