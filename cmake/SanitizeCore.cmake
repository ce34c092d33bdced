# Initial cache (cmake -C) of the sanitizer build that CI runs: the layers below the screens and
# their tests under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang so that the
# same tree also holds the libFuzzer targets. One build of the lower layers serves both the
# sanitizer tests (scripts/test.sh --sanitize --core) and the fuzzers (scripts/fuzz.sh).
set(CMAKE_BUILD_TYPE Debug CACHE STRING "")
# Line tables are enough for the sanitizers' and the tests' backtraces.
set(CMAKE_CXX_FLAGS_DEBUG "-g1" CACHE STRING "")
set(CMAKE_C_FLAGS_DEBUG "-g1" CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(QUORSPAN_SANITIZE ON CACHE BOOL "")
set(QUORSPAN_FUZZ ON CACHE BOOL "")
set(QUORSPAN_BUILD_UI OFF CACHE BOOL "")
set(QUORSPAN_BUILD_BENCH OFF CACHE BOOL "")
