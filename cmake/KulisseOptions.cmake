# Compiler flags shared by every target of the engine: warnings, sanitizers, assertions.

add_library(kulisse_flags INTERFACE)
target_compile_options(kulisse_flags INTERFACE -Wall -Wextra)
# Calls between a library's own exported functions bind directly instead of
# through the PLT (clang does this by default).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kulisse_flags INTERFACE -fno-semantic-interposition)
endif()
if(KULISSE_WERROR AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kulisse_flags INTERFACE -Werror)
  # From GCC 12 on, optimised builds report overlaps inside the standard
  # string's own copies that cannot happen (GCC bug 105329): they stay
  # warnings, so Release builds of the tests do not fail on them.
  if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(kulisse_flags INTERFACE -Wno-error=restrict)
  endif()
endif()
if(KULISSE_DIAGNOSTICS)
  target_compile_definitions(kulisse_flags INTERFACE KULISSE_DIAGNOSTICS=1)
endif()
# Debug builds keep the standard library's own bounds assertions on as well as assert().
target_compile_definitions(kulisse_flags INTERFACE $<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

if(KULISSE_SANITIZE STREQUAL "address")
  set(KULISSE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(KULISSE_SANITIZE STREQUAL "thread")
  set(KULISSE_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT KULISSE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KULISSE_SANITIZE must be empty, 'address' or 'thread', not '${KULISSE_SANITIZE}'")
endif()
if(KULISSE_SANITIZER_FLAGS)
  # Set globally so that test, fuzz and benchmark programs link the same runtime.
  add_compile_options(${KULISSE_SANITIZER_FLAGS})
  add_link_options(${KULISSE_SANITIZER_FLAGS})
endif()

if(KULISSE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KULISSE_FUZZ needs clang (CXX=clang++-14)")
  endif()
  # The coverage counters are plain memory that every thread bumps, so
  # ThreadSanitizer would report each of them as a race.
  if(KULISSE_SANITIZE STREQUAL "thread")
    message(FATAL_ERROR "KULISSE_FUZZ does not combine with KULISSE_SANITIZE=thread")
  endif()
  # Coverage instrumentation everywhere, so the fuzzers see the library code
  # they drive. Every program links the runtime the instrumentation calls
  # (libFuzzer without its main); only the fuzz programs link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
