# cmake -DFILE=DEMO.EFI -DLIMIT=BYTES -DCOPY=BOOTX64.EFI -P check_size.cmake: says the image's
# size, fails when it is over the limit (set in uefi/CMakeLists.txt), else copies it to COPY and
# writes the line it said to COPY.size.txt, where bench/uefi_figures.sh reads it (each under a
# temporary name, renamed when whole).
file(SIZE ${FILE} size)
get_filename_component(name ${COPY} NAME)
if(size GREATER LIMIT)
    message(FATAL_ERROR "${name} is ${size} bytes, over its budget of ${LIMIT} "
                        "(uefi_size_limit in uefi/CMakeLists.txt)")
endif()
set(line "${name}: ${size} bytes of ${LIMIT}")
message(STATUS "${line}")
file(COPY_FILE ${FILE} ${COPY}.tmp)
file(RENAME ${COPY}.tmp ${COPY})
file(WRITE ${COPY}.size.txt.tmp "${line}\n")
file(RENAME ${COPY}.size.txt.tmp ${COPY}.size.txt)
