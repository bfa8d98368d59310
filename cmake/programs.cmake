# add_program(NAME ENTRY routine ABOUT "text" [KEYS "keys" "what they do"...] SOURCES files...):
# one program of the kit, from its portable sources and the kit's text routines, built by the
# build at hand:
#   desktop: build/NAME on the virtual PC, its code also the library NAME_code (desktop/);
#   DOS: NAME.COM (machine/dos/);
#   web: NAME.js and NAME.wasm, the program on the virtual PC in a page (web/);
#   UEFI: NAME.EFI, the program on the virtual PC as a UEFI application (uefi/).
# KEYS is the program's one list of keys, in pairs: the keys as a user types them, space apart
# ("a d w x"), and what they do. --help, the window's title, the page's on-screen keys and
# legend, and the tests that press keys are all made from it. (A text in it has no ";".)
function(add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "ENTRY;ABOUT" "KEYS;SOURCES")
    set(sources ${program_SOURCES} machine/text.cpp)
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    list(LENGTH program_KEYS count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "add_program(${name}): KEYS takes pairs, keys and what they do")
    endif()
    write_program_keys(${name} "${program_KEYS}")
    if(CMAKE_SYSTEM_NAME STREQUAL "Generic")
        add_dos_program(${name} ${program_ENTRY} ${sources})
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
        add_web_program(${name} ${program_ENTRY} ${sources})
    elseif(CMAKE_SYSTEM_NAME STREQUAL "UEFI")
        add_uefi_program(${name} ${program_ENTRY} ${sources})
    else()
        add_desktop_program(${name} ${program_ENTRY} "${program_ABOUT}" ${sources})
    endif()
endfunction()

# The program's keys where each build reads them, in build/programs/NAME/ (rewritten only when
# they change): program_keys.h, PROGRAM_KEYS ("a d w x c b") and PROGRAM_KEY_TABLE (the pairs,
# as {keys, does} initializers); program_keys.json, the pairs as [keys, does] arrays;
# program_keys.txt, a table of lines "  KEYS  DOES" (DEMO.ZIP's README.TXT). Every key is also the
# global property NAME_KEYS, for the tests, and the pairs NAME_KEY_PAIRS (the package's text).
function(write_program_keys name pairs)
    set(all "")
    set(table "")
    set(json "")
    set(text "")
    set(widest 0)
    list(LENGTH pairs count)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE 0 ${last} 2)
            list(GET pairs ${i} keys)
            string(LENGTH "${keys}" width)
            if(width GREATER widest)
                set(widest ${width})
            endif()
        endforeach()
        foreach(i RANGE 0 ${last} 2)
            math(EXPR j "${i} + 1")
            list(GET pairs ${i} keys)
            list(GET pairs ${j} does)
            string(REGEX REPLACE "([\\\\\"])" "\\\\\\1" keys_text "${keys}")
            string(REGEX REPLACE "([\\\\\"])" "\\\\\\1" does_text "${does}")
            string(APPEND all " ${keys}")
            string(APPEND table "{\"${keys_text}\", \"${does_text}\"}, ")
            string(APPEND json "[\"${keys_text}\", \"${does_text}\"], ")
            string(LENGTH "${keys}" width)
            math(EXPR pad "${widest} - ${width} + 4")
            string(REPEAT " " ${pad} spaces)
            string(APPEND text "  ${keys}${spaces}${does}\n")
        endforeach()
    endif()
    string(STRIP "${all}" all)
    string(REGEX REPLACE ", $" "" table "${table}")
    string(REGEX REPLACE ", $" "" json "${json}")
    set(dir ${CMAKE_BINARY_DIR}/programs/${name})
    file(WRITE ${dir}/program_keys.h.new
        "#define PROGRAM_KEYS \"${all}\"\n#define PROGRAM_KEY_TABLE {${table}}\n")
    file(COPY_FILE ${dir}/program_keys.h.new ${dir}/program_keys.h ONLY_IF_DIFFERENT)
    file(WRITE ${dir}/program_keys.json.new "[${json}]\n")
    file(COPY_FILE ${dir}/program_keys.json.new ${dir}/program_keys.json ONLY_IF_DIFFERENT)
    file(WRITE ${dir}/program_keys.txt.new "${text}")
    file(COPY_FILE ${dir}/program_keys.txt.new ${dir}/program_keys.txt ONLY_IF_DIFFERENT)
    set_property(GLOBAL PROPERTY ${name}_KEYS "${all}")
    set_property(GLOBAL PROPERTY ${name}_KEY_PAIRS "${pairs}")
endfunction()
