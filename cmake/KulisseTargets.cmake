# Helpers that turn the folder layout into targets, so that adding a source,
# header, test, benchmark or fuzz target means only adding a file.
#
#   <lib>/include/<lib>/*.h      public headers (an umbrella <lib>/<lib>.h is generated)
#   <lib>/src/**.cpp             sources
#   <lib>/tests/*.cpp            GoogleTest tests, one executable per library
#   <lib>/<subsystem>/{include,src,tests}   the same inside mediacore/ and proseview/

# Public headers install below <prefix>/include/kulisse/<library>/, so no
# folder named after a library lands in a shared include directory; games
# keep including <corelib/MString.h>.
set(KULISSE_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/kulisse")

# kulisse_add_library(NAME <name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...]
#                     [SUBSYSTEMS <folders>...])
function(kulisse_add_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;PRIVATE_DEPS;SUBSYSTEMS" ${ARGN})
  set(name ${ARG_NAME})
  set(roots "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(sub IN LISTS ARG_SUBSYSTEMS)
    list(APPEND roots "${CMAKE_CURRENT_SOURCE_DIR}/${sub}")
  endforeach()

  set(sources "")
  set(headers "")
  set(tests "")
  set(include_dirs "")
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${root}/src/*.cpp")
    list(APPEND sources ${found})
    file(GLOB found CONFIGURE_DEPENDS "${root}/include/${name}/*.h")
    list(APPEND headers ${found})
    file(GLOB found CONFIGURE_DEPENDS "${root}/tests/*.cpp")
    list(APPEND tests ${found})
    if(EXISTS "${root}/include")
      list(APPEND include_dirs "${root}/include")
    endif()
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/src/(sdl|ffmpeg)/")

  # The umbrella header includes every public header of the library.
  set(umbrella_dir "${CMAKE_CURRENT_BINARY_DIR}/umbrella")
  set(umbrella "// Generated: includes every public header of ${name}.\n#pragma once\n")
  list(SORT headers)
  foreach(h IN LISTS headers)
    get_filename_component(base "${h}" NAME)
    if(NOT base STREQUAL "${name}.h")
      string(APPEND umbrella "#include <${name}/${base}>\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${umbrella_dir}/${name}/${name}.h" CONTENT "${umbrella}")
  set(umbrella_src "${CMAKE_CURRENT_BINARY_DIR}/umbrella_check.cpp")
  file(CONFIGURE OUTPUT "${umbrella_src}" CONTENT "// Generated: the umbrella header must compile on its own.\n#include <${name}/${name}.h>\n")

  add_library(${name} SHARED ${sources} "${umbrella_src}")
  add_library(kulisse::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME "kulisse_${name}"
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${name}
    INSTALL_RPATH "$ORIGIN")
  foreach(dir IN LISTS include_dirs)
    target_include_directories(${name} PUBLIC "$<BUILD_INTERFACE:${dir}>")
    install(DIRECTORY "${dir}/" DESTINATION "${KULISSE_INSTALL_INCLUDEDIR}")
  endforeach()
  target_include_directories(${name}
    PUBLIC "$<BUILD_INTERFACE:${umbrella_dir}>" "$<INSTALL_INTERFACE:${KULISSE_INSTALL_INCLUDEDIR}>"
    PRIVATE ${roots})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} $<BUILD_INTERFACE:kulisse_flags>)
  install(FILES "${umbrella_dir}/${name}/${name}.h" DESTINATION "${KULISSE_INSTALL_INCLUDEDIR}/${name}")
  install(TARGETS ${name} EXPORT kulisseTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  set_property(GLOBAL APPEND PROPERTY KULISSE_LIBRARIES ${name})

  if(KULISSE_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} kulisse_testmain kulisse_flags)
    target_include_directories(${name}_tests PRIVATE ${roots})
    foreach(root IN LISTS roots)
      if(EXISTS "${root}/tests/data")
        target_compile_definitions(${name}_tests PRIVATE KULISSE_TEST_DATA="${root}/tests/data")
      endif()
    endforeach()
    gtest_discover_tests(${name}_tests
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "KULISSE_BACKEND=headless" TIMEOUT 120)
  endif()
endfunction()

# Every benchmark program links every library, so adding one is adding a file.
function(kulisse_add_benchmark name source)
  add_executable(bench_${name} "${source}")
  get_property(libs GLOBAL PROPERTY KULISSE_LIBRARIES)
  target_link_libraries(bench_${name} PRIVATE ${libs} kulisse_flags benchmark::benchmark benchmark::benchmark_main ${ARGN})
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# A fuzz target <name>.cpp defines LLVMFuzzerTestOneInput. Its corpus lives in
# fuzz/corpus/<name>/ and inputs that once failed in fuzz/regressions/<name>/.
# Both are replayed as a CTest test in every build; with KULISSE_FUZZ a
# libFuzzer binary fuzz_<name> is built as well. SEEDS names further seed
# folders outside the repository (installed files); those that exist join
# the replay and scripts/fuzz.sh. The header-only test helpers
# (tests/support/include) are on the include path.
#
#   kulisse_add_fuzzer(<name> <source> [SEEDS <folders>...])
function(kulisse_add_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "SEEDS" ${ARGN})
  get_property(libs GLOBAL PROPERTY KULISSE_LIBRARIES)
  set(corpus "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
  set(regressions "${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name}")
  set(helpers "${PROJECT_SOURCE_DIR}/tests/support/include")
  set(seeds "")
  foreach(folder IN LISTS ARG_SEEDS)
    if(IS_DIRECTORY "${folder}")
      list(APPEND seeds "${folder}")
    endif()
  endforeach()
  if(KULISSE_TESTS)
    add_executable(fuzz_replay_${name} "${source}" "${CMAKE_CURRENT_SOURCE_DIR}/support/ReplayMain.cpp")
    target_link_libraries(fuzz_replay_${name} PRIVATE ${libs} kulisse_flags)
    target_include_directories(fuzz_replay_${name} PRIVATE "${helpers}")
    add_test(NAME fuzz_replay.${name} COMMAND fuzz_replay_${name} "${corpus}" "${regressions}" ${seeds})
    set_tests_properties(fuzz_replay.${name} PROPERTIES ENVIRONMENT "KULISSE_BACKEND=headless" TIMEOUT 300)
  endif()
  if(KULISSE_FUZZ)
    add_executable(fuzz_${name} "${source}")
    target_link_libraries(fuzz_${name} PRIVATE ${libs} kulisse_flags)
    target_include_directories(fuzz_${name} PRIVATE "${helpers}")
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    list(JOIN seeds ":" seed_field)
    set_property(GLOBAL APPEND PROPERTY KULISSE_FUZZERS "${name}|$<TARGET_FILE:fuzz_${name}>|${corpus}|${seed_field}")
  endif()
endfunction()
