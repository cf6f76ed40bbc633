# Cross build for Linux on 64-bit Arm from an x86-64 Debian machine: the cross compiler
# g++-aarch64-linux-gnu, the multiarch :arm64 development packages under /usr/lib/aarch64-linux-gnu,
# and the build machine's own protoc and grpc_cpp_plugin (the same versions).
#
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/linux-arm64.toolchain.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers come from the multiarch directories of the root file system; programs
# (protoc, grpc_cpp_plugin) from the build machine.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Test programs run through the user-mode emulator (qemu-user-static), which needs no binfmt set-up.
find_program(ORVALIS_QEMU_AARCH64 qemu-aarch64-static)
if(ORVALIS_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVALIS_QEMU_AARCH64})
endif()
