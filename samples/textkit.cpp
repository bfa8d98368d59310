// The text kit at work: each of its routines once, then the end. Standard output gets exactly
// CR LF "text kit" CR LF "line" CR LF, and a "*" appears at the cursor.
#include "machine/text.h"

[[noreturn]] void run_textkit() {
    print_text("$");  // writes nothing
    print_line("$");  // only the line break
    print_text("text kit$");
    print_newline();
    print_line("line$");
    put_char('*');
    exit_to_dos();
}
