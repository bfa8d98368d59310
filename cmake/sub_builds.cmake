# The DOS and web builds, each described once by its preset in CMakePresets.json, configured and
# built as part of the desktop build so that its tests find them (build/dos, build/web); and the
# targets that start the programs: run (the window), run-dos (DOSBox), run-web (the page).
include(ProcessorCount)
ProcessorCount(jobs)
if(jobs EQUAL 0)
    set(jobs 1)
endif()

# A sub-build runs its own make with the machine's cores (a make started from a custom command
# gets no jobserver and would run one job at a time), with Debian's Emscripten finding its
# acorn through NODE_PATH.
function(add_sub_build target preset)
    set(clean_env ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MAKELEVEL --unset=MFLAGS
                  NODE_PATH=/usr/share/nodejs)
    add_custom_target(${target} ALL
        COMMAND ${clean_env} ${CMAKE_COMMAND} --preset ${preset} -DDEMO_WERROR=${DEMO_WERROR}
                > ${CMAKE_BINARY_DIR}/${preset}-configure.log
        COMMAND ${clean_env} ${CMAKE_COMMAND} --build --preset ${preset} -j ${jobs}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        USES_TERMINAL
        VERBATIM)
    if(ARGN)
        add_dependencies(${target} ${ARGN})
    endif()
endfunction()

# Where the presets put them.
set(DOS_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/dos)
set(WEB_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/web)

set(UEFI_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/uefi)
find_program(MINGW_CXX x86_64-w64-mingw32-g++)
if(DEMO_UEFI AND MINGW_CXX)
    # The UEFI application takes this build's fonts; the DOS build puts it on the floppy.
    add_sub_build(uefi_build uefi vga_font)
elseif(DEMO_UEFI)
    # The packages tools/setup installs for it.
    message(WARNING "x86_64-w64-mingw32-g++ missing: the UEFI application is not built (apt-get "
                    "install g++-mingw-w64-x86-64-win32 gnu-efi mtools dosfstools fdisk)")
endif()

if(DEMO_DOS)
    add_sub_build(dos_build dos)
    if(TARGET uefi_build)
        add_dependencies(dos_build uefi_build)
        # build/demo-usb.img: the disk for USB sticks, booting on BIOS and UEFI PCs.
        set(usb_disk ${CMAKE_BINARY_DIR}/demo-usb.img)
        set(boot_dir ${PROJECT_SOURCE_DIR}/machine/boot)
        add_custom_command(OUTPUT ${usb_disk}
            COMMAND ${boot_dir}/make_usb_disk.sh ${DOS_BUILD_DIR}/BOOT.BIN ${DOS_BUILD_DIR}/DEMO.COM
                    ${UEFI_BUILD_DIR}/BOOTX64.EFI ${usb_disk}
            DEPENDS ${DOS_BUILD_DIR}/BOOT.BIN ${DOS_BUILD_DIR}/DEMO.COM
                    ${UEFI_BUILD_DIR}/BOOTX64.EFI ${boot_dir}/make_usb_disk.sh
                    ${boot_dir}/disk_common.sh
            VERBATIM)
        add_custom_target(usb_disk ALL DEPENDS ${usb_disk})
        add_dependencies(usb_disk dos_build uefi_build)
    endif()
endif()

find_program(EMCC em++)
if(DEMO_WEB AND EMCC)
    # The web build takes the fonts this build makes.
    add_sub_build(web_build web vga_font)
elseif(DEMO_WEB)
    message(WARNING "em++ missing: the web page is not built (apt-get install emscripten)")
endif()

add_custom_target(run COMMAND demo WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} USES_TERMINAL)
# DOSBox at a fixed 10,000 cycles a millisecond, twice what the demo needs for its full pace, so
# it does not burn a core; 4:3; Ctrl+F5 captures in build/ (DOSBox takes captures=. from this
# file's folder); tools/run-demo --dos puts them in the current folder (run_dosbox, tools/setup).
file(WRITE ${CMAKE_BINARY_DIR}/dosbox-run.conf
    "[dosbox]\nmachine=svga_s3\ncaptures=.\n[render]\naspect=true\n[cpu]\ncore=normal\n"
    "cycles=fixed 10000\n")
add_custom_target(run-dos
    COMMAND dosbox -conf ${CMAKE_BINARY_DIR}/dosbox-run.conf ${DOS_BUILD_DIR}/DEMO.COM
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} USES_TERMINAL)
add_custom_target(run-web
    COMMAND node ${PROJECT_SOURCE_DIR}/web/serve.mjs ${WEB_BUILD_DIR}/site 8013 USES_TERMINAL)
