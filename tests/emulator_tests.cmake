# The DOS programs and the boot images on real emulators: DOSBox, QEMU (SeaBIOS, OVMF), Bochs.
# Included by tests/CMakeLists.txt, so paths are those of tests/.

# build/glyphs, the desktop build of GLYPHS.COM (tests/dos/), for the DOSBox font test.
add_program(glyphs ENTRY run_glyphs
    ABOUT "Every character code through the BIOS teletype, in text mode, then after g in mode\n13h; q ends it."
    SOURCES tests/dos/glyphs.cpp)

add_executable(frame_diff frame_diff.cpp)
target_link_libraries(frame_diff PRIVATE demo_code)
add_executable(text_screen text_screen.cpp)
target_link_libraries(text_screen PRIVATE demo_code)

if(DEMO_DOS)
    add_test(NAME dos_machine_code
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/machine_code.sh ${DOS_BUILD_DIR}/demo_elf)
    set_tests_properties(dos_machine_code PROPERTIES LABELS dos)
    add_test(NAME dos_static_data
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/static_data.sh ${DOS_BUILD_DIR})
    set_tests_properties(dos_static_data PROPERTIES LABELS dos)
    add_test(NAME make_disk_faults
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/make_disk_faults.sh ${DOS_BUILD_DIR}
                $<$<TARGET_EXISTS:uefi_build>:${UEFI_BUILD_DIR}/BOOTX64.EFI>)
    set_tests_properties(make_disk_faults PROPERTIES LABELS dos TIMEOUT 60)
endif()

find_program(DOSBOX dosbox)
if(DEMO_DOS AND DOSBOX AND XVFB AND XDOTOOL)
    add_test(NAME dosbox_e2e
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/dosbox_e2e.sh ${DOS_BUILD_DIR}
                $<TARGET_FILE:demo> $<TARGET_FILE:textkit> $<TARGET_FILE:frame_diff>)
    set_tests_properties(dosbox_e2e PROPERTIES LABELS dos TIMEOUT 120)
    add_test(NAME dosbox_font
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/dosbox_font.sh ${DOS_BUILD_DIR}
                $<TARGET_FILE:glyphs> $<TARGET_FILE:frame_diff> $<TARGET_FILE:make_font>
                ${CMAKE_BINARY_DIR}/vga_font.cpp)
    set_tests_properties(dosbox_font PROPERTIES LABELS dos TIMEOUT 120)
    add_test(NAME dosbox_run COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/dosbox_run.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(dosbox_run PROPERTIES LABELS dos TIMEOUT 120)
elseif(DEMO_DOS)
    component_missing("dosbox, Xvfb or xdotool: the DOSBox tests")
endif()

find_program(QEMU qemu-system-i386)
if(DEMO_DOS AND QEMU)
    add_test(NAME qemu_e2e
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/qemu_e2e.sh ${DOS_BUILD_DIR} $<TARGET_FILE:demo>
                $<TARGET_FILE:frame_diff> $<TARGET_FILE:text_screen>
                $<$<TARGET_EXISTS:usb_disk>:${CMAKE_BINARY_DIR}/demo-usb.img>)
    set_tests_properties(qemu_e2e PROPERTIES LABELS dos TIMEOUT 120)
    add_test(NAME qemu_glyphs
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/boot_glyphs.sh qemu ${DOS_BUILD_DIR}
                $<TARGET_FILE:glyphs> $<TARGET_FILE:frame_diff>)
    set_tests_properties(qemu_glyphs PROPERTIES LABELS dos TIMEOUT 120)
elseif(DEMO_DOS)
    component_missing("qemu-system-i386: the QEMU tests")
endif()

# Bochs (Debian's bochs, bochsbios, vgabios, and bochs-x for its X window), on Xvfb.
find_program(BOCHS bochs)
find_program(IMPORT import)
find_file(BOCHS_X libbx_x_gui.so.0.0.0 PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/bochs/plugins
          NO_DEFAULT_PATH)
if(DEMO_DOS AND BOCHS AND BOCHS_X AND IMPORT AND XVFB AND XDOTOOL
   AND EXISTS /usr/share/bochs/BIOS-bochs-latest AND EXISTS /usr/share/vgabios/vgabios.bin)
    add_test(NAME bochs_e2e
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/bochs_e2e.sh ${DOS_BUILD_DIR} $<TARGET_FILE:demo>
                $<TARGET_FILE:frame_diff> $<TARGET_FILE:text_screen>)
    set_tests_properties(bochs_e2e PROPERTIES LABELS dos TIMEOUT 120)
    add_test(NAME bochs_glyphs
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/boot_glyphs.sh bochs ${DOS_BUILD_DIR}
                $<TARGET_FILE:glyphs> $<TARGET_FILE:frame_diff>)
    set_tests_properties(bochs_glyphs PROPERTIES LABELS dos TIMEOUT 240)
elseif(DEMO_DOS)
    component_missing("bochs, bochsbios, vgabios, bochs-x, imagemagick, Xvfb or xdotool: the Bochs tests")
endif()

# The UEFI application in QEMU with OVMF, from the USB disk image; the tools that compare what
# the firmware's screen shows.
add_executable(placed_diff uefi/placed_diff.cpp)
target_link_libraries(placed_diff PRIVATE demo_code)
add_executable(end_screen_png uefi/end_screen_png.cpp ${PROJECT_SOURCE_DIR}/uefi/end_screen.cpp)
target_link_libraries(end_screen_png PRIVATE demo_code)
find_program(QEMU_X86_64 qemu-system-x86_64)
if(TARGET usb_disk AND QEMU_X86_64 AND EXISTS /usr/share/OVMF/OVMF_CODE_4M.fd)
    add_test(NAME ovmf_e2e
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/uefi/ovmf_e2e.sh ${CMAKE_BINARY_DIR}/demo-usb.img
                $<TARGET_FILE:demo> $<TARGET_FILE:placed_diff> $<TARGET_FILE:end_screen_png>)
    set_tests_properties(ovmf_e2e PROPERTIES LABELS uefi TIMEOUT 600)
elseif(DEMO_UEFI AND DEMO_DOS)
    component_missing("qemu-system-x86_64, ovmf or the UEFI build: the OVMF test")
endif()
