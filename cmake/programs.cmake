# add_program(NAME ENTRY routine ABOUT "text" SOURCES files...): one program of the kit, from its
# portable sources and the kit's text routines. On the desktop: build/NAME, the program on the
# virtual PC (its code also as the library NAME_code, for tests). In the DOS build: NAME.COM.
# In the web build: NAME.js and NAME.wasm, the program on the virtual PC in a page.
function(add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "ENTRY;ABOUT" "SOURCES")
    set(sources ${program_SOURCES} machine/text.cpp)
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    set(entry PROGRAM_ENTRY=${program_ENTRY})

    if(CMAKE_SYSTEM_NAME STREQUAL "Generic")
        string(TOUPPER ${name} image)
        set(dos ${PROJECT_SOURCE_DIR}/machine/dos)
        add_executable(${name}_elf ${sources} ${dos}/memory.cpp ${dos}/pc.cpp ${dos}/start.cpp)
        target_include_directories(${name}_elf PRIVATE ${PROJECT_SOURCE_DIR})
        target_compile_definitions(${name}_elf PRIVATE ${entry})
        target_link_options(${name}_elf PRIVATE -T ${dos}/com.ld
                            -Wl,-Map,${CMAKE_BINARY_DIR}/${name}.map)
        set_target_properties(${name}_elf PROPERTIES LINK_DEPENDS ${dos}/com.ld)
        # The linker script fails the link when the image outgrows its budget; this prints its
        # size.
        add_custom_command(TARGET ${name}_elf POST_BUILD
            COMMAND ${OBJCOPY} -O binary $<TARGET_FILE:${name}_elf> ${CMAKE_BINARY_DIR}/${image}.COM
            COMMAND ${CMAKE_COMMAND} -DFILE=${CMAKE_BINARY_DIR}/${image}.COM
                    -P ${dos}/print_size.cmake
            BYPRODUCTS ${CMAKE_BINARY_DIR}/${image}.COM
            VERBATIM)
        return()
    endif()

    if(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
        # The blocking program loop yields to the browser in its waits (Asyncify), and ends
        # through a C++ exception thrown across them.
        add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/machine/host/web_page.cpp)
        target_compile_definitions(${name} PRIVATE ${entry} PROGRAM_NAME="${name}")
        target_link_libraries(${name} PRIVATE pc_web)
        # No file system and the small allocator keep the page small.
        target_link_options(${name} PRIVATE -fexceptions -sASYNCIFY -sENVIRONMENT=web
                            -sEXIT_RUNTIME=0 -sINITIAL_MEMORY=16777216
                            -sASYNCIFY_STACK_SIZE=65536 -sFILESYSTEM=0 -sMALLOC=emmalloc)
        return()
    endif()

    add_library(${name}_code STATIC ${sources})
    target_link_libraries(${name}_code PUBLIC pc_host)
    # What --help says of the program, as a C string.
    set(about_dir ${CMAKE_BINARY_DIR}/programs/${name})
    string(REPLACE "\n" "\\n" about "${program_ABOUT}")
    file(WRITE ${about_dir}/program_about.h.new "#define PROGRAM_ABOUT \"${about}\"\n")
    file(COPY_FILE ${about_dir}/program_about.h.new ${about_dir}/program_about.h ONLY_IF_DIFFERENT)
    add_executable(${name} ${PROJECT_SOURCE_DIR}/machine/host/main.cpp
                   ${PROJECT_SOURCE_DIR}/machine/host/window_sdl.cpp)
    target_include_directories(${name} PRIVATE ${about_dir})
    target_compile_definitions(${name} PRIVATE ${entry} PROGRAM_NAME="${name}")
    target_link_libraries(${name} PRIVATE ${name}_code SDL2::SDL2 X11::X11)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
