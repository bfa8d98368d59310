# add_program(NAME ENTRY routine ABOUT "text" [KEYS "keys" "word" "what they do"...]
#             SOURCES files...):
# one program of the kit, from its portable sources and the kit's text routines, built by the
# build at hand:
#   desktop: build/NAME on the virtual PC, its code also the library NAME_code (desktop/);
#   DOS: NAME.COM (machine/dos/);
#   web: NAME.js and NAME.wasm, the program on the virtual PC in a page (web/);
#   UEFI: NAME.EFI, the program on the virtual PC as a UEFI application (uefi/).
# KEYS is the program's one list of keys, three texts a group: the keys as a user types them,
# space apart ("a d w x"), a word or two for the page's legend ("move"), and what they do in
# full ("move the sprite one pixel left, right, up, down"). --help, the manual page, the window's
# title, the page's on-screen keys and legend, the packages' texts and the tests that press keys
# are all made from it. (A text in it has no ";".)
function(add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "ENTRY;ABOUT" "KEYS;SOURCES")
    set(sources ${program_SOURCES} machine/text.cpp)
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    list(LENGTH program_KEYS count)
    math(EXPR rest "${count} % 3")
    if(rest)
        message(FATAL_ERROR "add_program(${name}): KEYS takes three texts a group: the keys, a "
                            "word for the page, what they do")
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
# they change): program_keys.h, PROGRAM_KEYS ("a d w x c b") and PROGRAM_KEY_TABLE ({keys, does}
# initializers); program_keys.json, [keys, word, does] arrays, for the page; program_keys.txt,
# lines "  KEYS  DOES" (DEMO.ZIP's README.TXT). Every key is also the global property NAME_KEYS,
# for the tests, and the keys and what they do NAME_KEY_PAIRS (the package's description).
function(write_program_keys name groups)
    set(all "")
    set(table "")
    set(json "")
    set(text "")
    set(pairs "")
    set(widest 0)
    list(LENGTH groups count)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE 0 ${last} 3)
            list(GET groups ${i} keys)
            string(LENGTH "${keys}" width)
            if(width GREATER widest)
                set(widest ${width})
            endif()
        endforeach()
        foreach(i RANGE 0 ${last} 3)
            math(EXPR w "${i} + 1")
            math(EXPR d "${i} + 2")
            list(GET groups ${i} keys)
            list(GET groups ${w} word)
            list(GET groups ${d} does)
            foreach(part keys word does)
                string(REGEX REPLACE "([\\\\\"])" "\\\\\\1" ${part}_text "${${part}}")
            endforeach()
            string(APPEND all " ${keys}")
            string(APPEND table "{\"${keys_text}\", \"${does_text}\"}, ")
            string(APPEND json "[\"${keys_text}\", \"${word_text}\", \"${does_text}\"], ")
            string(LENGTH "${keys}" width)
            math(EXPR pad "${widest} - ${width} + 4")
            string(REPEAT " " ${pad} spaces)
            string(APPEND text "  ${keys}${spaces}${does}\n")
            list(APPEND pairs "${keys}" "${does}")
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
