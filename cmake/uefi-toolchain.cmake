# x86-64 UEFI applications: MinGW-w64's g++ and GNU ld make the PE image the firmware loads
# (subsystem 10, an EFI application), with no C or C++ library: uefi/runtime.cpp supplies the
# little the code needs, on the firmware's pool. No exceptions, no unwind tables, no stack
# probes (the firmware's stack is small and its own); the protocols come from gnu-efi's headers.
# No -fdata-sections: with it MinGW's g++ puts zeroed arrays in .data, in the file.
set(CMAKE_SYSTEM_NAME UEFI)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)

set(CMAKE_CXX_FLAGS_INIT
    "-Os -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables \
-fno-stack-protector -mno-stack-arg-probe -fno-threadsafe-statics -ffunction-sections \
-fno-common")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-nostdlib -Wl,--subsystem,10 -Wl,-e,efi_main -Wl,--gc-sections -Wl,--dynamicbase \
-Wl,--no-insert-timestamp -s")
set(CMAKE_BUILD_TYPE "" CACHE STRING "" FORCE)
