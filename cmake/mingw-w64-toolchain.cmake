# Cross-builds for Windows with Debian's mingw-w64 compilers (the POSIX-thread variants, which
# std::thread and std::mutex need). Choose the processor with -DTESSARY_WINDOWS_ARCH=x86_64
# (the default) or i686.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

if(NOT TESSARY_WINDOWS_ARCH)
    set(TESSARY_WINDOWS_ARCH "$ENV{TESSARY_WINDOWS_ARCH}")
endif()
if(NOT TESSARY_WINDOWS_ARCH)
    set(TESSARY_WINDOWS_ARCH x86_64)
endif()
# The toolchain file is read again for every try_compile; pass the choice on to those.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSARY_WINDOWS_ARCH)
set(CMAKE_SYSTEM_PROCESSOR ${TESSARY_WINDOWS_ARCH})

set(_tessary_triplet ${TESSARY_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${_tessary_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_tessary_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_tessary_triplet}-windres)
set(CMAKE_AR ${_tessary_triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_tessary_triplet}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and the prefixes given with
# CMAKE_PREFIX_PATH (a Qt built for Windows), never from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${_tessary_triplet} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
