# add_program(NAME ENTRY routine ABOUT "text" [KEYS "its keys"] SOURCES files...): one program of the kit, from its
# portable sources and the kit's text routines, built by the build at hand:
#   desktop: build/NAME on the virtual PC, its code also the library NAME_code (desktop/);
#   DOS: NAME.COM (machine/dos/);
#   web: NAME.js and NAME.wasm, the program on the virtual PC in a page (web/);
#   UEFI: NAME.EFI, the program on the virtual PC as a UEFI application (uefi/).
function(add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "ENTRY;ABOUT;KEYS" "SOURCES")
    set(sources ${program_SOURCES} machine/text.cpp)
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    if(CMAKE_SYSTEM_NAME STREQUAL "Generic")
        add_dos_program(${name} ${program_ENTRY} ${sources})
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
        add_web_program(${name} ${program_ENTRY} ${sources})
    elseif(CMAKE_SYSTEM_NAME STREQUAL "UEFI")
        add_uefi_program(${name} ${program_ENTRY} ${sources})
    else()
        add_desktop_program(${name} ${program_ENTRY} "${program_ABOUT}" "${program_KEYS}"
            ${sources})
    endif()
endfunction()
