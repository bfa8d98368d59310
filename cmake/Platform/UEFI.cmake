# UEFI firmware as CMake's target system (cmake/uefi-toolchain.cmake): executables are PE images
# named NAME.EFI; libraries are plain archives.
set(CMAKE_EXECUTABLE_SUFFIX ".EFI")
set(CMAKE_STATIC_LIBRARY_PREFIX "lib")
set(CMAKE_STATIC_LIBRARY_SUFFIX ".a")
