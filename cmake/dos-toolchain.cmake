# DOS .COM programs for an 80386 or later: the machine's g++ in 16-bit real mode, freestanding,
# linked by GNU ld into a flat image at offset 100h (machine/dos/com.ld).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_COMPILER g++)

# As the Linux kernel builds its real-mode setup code: 32-bit code with operand-size prefixes,
# regparm calls, 4-byte stack alignment, no library, nothing that needs a run-time.
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -Os -ffreestanding -fno-pic -fno-pie -fno-asynchronous-unwind-tables \
-fno-stack-protector -nostdlib -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-common \
-mregparm=3 -mpreferred-stack-boundary=2 -ffunction-sections -fdata-sections \
-fno-tree-loop-distribute-patterns -fomit-frame-pointer -malign-data=abi -flto")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -flto -Os -nostdlib -static -no-pie -Wl,-m,elf_i386 -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments")
set(CMAKE_BUILD_TYPE "" CACHE STRING "" FORCE)
