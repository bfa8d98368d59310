// newline_text on the virtual PC: a constant like any other (machine/text.h).
#include "machine/text.h"

constexpr char newline_text[3] = {'\r', '\n', '$'};
