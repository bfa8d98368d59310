/* Gathers the mutable data of the program's portable code (the *_code libraries) in one place,
   so the virtual PC can load it afresh at each switch-on. Used with -T; INSERT keeps the
   default layout for everything else. */
SECTIONS
{
    .program_data : {
        program_data_start = .;
        *_code.a:*(.data .data.* .bss .bss.*)
        program_data_end = .;
    }
}
INSERT AFTER .data;
