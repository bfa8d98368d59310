# cmake -DFILE=DEMO.EFI -DLIMIT=BYTES -DCOPY=BOOTX64.EFI -P check_size.cmake: says the image's
# size, fails when it is over the limit (set in uefi/CMakeLists.txt), else copies it to COPY
# (under a temporary name, renamed when whole).
file(SIZE ${FILE} size)
get_filename_component(name ${COPY} NAME)
if(size GREATER LIMIT)
    message(FATAL_ERROR "${name} is ${size} bytes, over its budget of ${LIMIT} "
                        "(uefi_size_limit in uefi/CMakeLists.txt)")
endif()
message(STATUS "${name}: ${size} bytes of ${LIMIT}")
file(COPY_FILE ${FILE} ${COPY}.tmp)
file(RENAME ${COPY}.tmp ${COPY})
