# Project-wide target helpers: one place for warnings, sanitizers and test registration.

function(qv_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(QV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# qv_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per concept; every test case is registered with CTest.
# Tests find the sample installation through QV_SAMPLES_DIR.
function(qv_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qv_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QV_SAMPLES_DIR="${QV_SAMPLES_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QV_SAMPLES_DIR=${QV_SAMPLES_DIR}")
endfunction()

# qv_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# A libFuzzer target, built only in the clang fuzz build (QV_BUILD_FUZZ=ON). Each one is part of
# the `fuzzers` target and runs briefly as the CTest test fuzz.<name> (label "fuzz"); a corpus
# directory <name>_corpus beside the sources seeds it when present. Undefined behaviour that the
# sanitizer reports ends a run as a failure, as a crash does. Harnesses that need files keep them
# in a TempDir (platform/fs/tests/temp_dir.h), never in the directory they run from.
if(QV_BUILD_FUZZ AND NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()
function(qv_add_fuzzer name)
  if(NOT QV_BUILD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qv_target_defaults(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/fs/tests)
  add_dependencies(fuzzers ${name})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/${name}_corpus)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_work)
  file(MAKE_DIRECTORY ${work})
  if(EXISTS ${corpus})
    add_test(NAME fuzz.${name} COMMAND ${name} -max_total_time=20 -rss_limit_mb=2048 ${work} ${corpus})
  else()
    add_test(NAME fuzz.${name} COMMAND ${name} -max_total_time=20 -rss_limit_mb=2048 ${work})
  endif()
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz
    ENVIRONMENT "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endfunction()
