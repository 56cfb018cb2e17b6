# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::mutex need). The programs link libstdc++ and libgcc statically, so an .exe
# runs without any DLL beside it; winpthread comes in statically with them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QC_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QC_MINGW_PREFIX}-windres)

# Libraries and headers come from the mingw sysroot only; programs that run during the build
# are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${QC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
