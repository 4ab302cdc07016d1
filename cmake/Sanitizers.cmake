# AddressSanitizer and UndefinedBehaviorSanitizer for everything built, and
# libFuzzer's coverage for the program's code when the fuzz targets are built.
option(QUIVERLANE_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
option(QUIVERLANE_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)

# The fuzz targets only find faults the sanitizers report, so they bring them along.
if(QUIVERLANE_SANITIZE OR QUIVERLANE_FUZZ)
    set(QUIVERLANE_INSTRUMENTED ON)
else()
    set(QUIVERLANE_INSTRUMENTED OFF)
endif()

if(QUIVERLANE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUIVERLANE_FUZZ needs clang's libFuzzer: configure with CC=clang CXX=clang++")
endif()

if(QUIVERLANE_INSTRUMENTED)
    # GCC's "undefined" leaves out float-to-integer conversions, and they are
    # where colour components and frames went wrong, so they are named as well.
    set(QUIVERLANE_SANITIZER_FLAGS
        -fsanitize=address,undefined,float-cast-overflow
        -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${QUIVERLANE_SANITIZER_FLAGS})
    add_link_options(${QUIVERLANE_SANITIZER_FLAGS})
endif()

# For the code under test; each fuzz target links libFuzzer itself.
set(QUIVERLANE_FUZZ_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
