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

# Test programs are compiled without optimisation (they run briefly; the libraries they test keep
# theirs) and share one precompiled header of GoogleTest and the standard library, made once by
# the small program qv_test_pch with the same options. Together that makes them build about three
# times faster.
set(QV_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <chrono> <filesystem> <fstream> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <string> <thread> <unordered_map> <utility>
  <variant> <vector>)
function(qv_test_program_defaults target)
  qv_target_defaults(${target})
  # Whole builds compile a test program's files in batches too, which makes them several times
  # cheaper than file by file (most of a test object's time goes to the headers and templates
  # that its program's files share), so the files of one program keep their private helpers
  # apart by name. GCC takes a batched file for a header and would warn of each test class
  # derived from a fixture in its file's anonymous namespace, which is sound in a source file.
  if(QV_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # -fPIC for all, as the Qt libraries ask it of their users, so that every program can take the header.
  target_compile_options(${target} PRIVATE -O0 -fPIC)
  target_compile_definitions(${target} PRIVATE QV_SAMPLES_DIR="${QV_SAMPLES_DIR}")
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main)
endfunction()
if(NOT TARGET qv_test_pch AND NOT QV_BUILD_FUZZ)
  file(WRITE ${CMAKE_BINARY_DIR}/qv_test_pch.cpp "// The program that makes the test programs' precompiled header.\n")
  add_executable(qv_test_pch ${CMAKE_BINARY_DIR}/qv_test_pch.cpp)
  qv_test_program_defaults(qv_test_pch)
  target_precompile_headers(qv_test_pch PRIVATE ${QV_TEST_PCH_HEADERS})
endif()

# qv_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per concept; every test case is registered with CTest.
# Tests find the sample installation through QV_SAMPLES_DIR.
function(qv_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qv_test_program_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(TARGET qv_test_pch)
    target_precompile_headers(${name} REUSE_FROM qv_test_pch)
  endif()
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

# qv_own_strings(<target> <table> <module>)
# The object library <target> of a deliverable's own English texts: the table (lines of an id, a
# tab and the text) embedded as the fallback of its localization functions, and installed into
# the resource store's tables under the module's name. An object library, so that the table comes
# before the localization library on every link line of the programs and libraries that link it.
function(qv_own_strings target table module)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(READ ${table} OWN_STRINGS_TEXTS)
  get_filename_component(OWN_STRINGS_TABLE ${table} NAME)
  configure_file(${PROJECT_SOURCE_DIR}/shared/localization/own_strings.cpp.in
                 ${CMAKE_CURRENT_BINARY_DIR}/own_strings.cpp @ONLY)
  add_library(${target} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/own_strings.cpp)
  qv_target_defaults(${target})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PUBLIC qvlocalization)
  get_target_property(resource_store_dir QVResources BINARY_DIR)
  configure_file(${table} ${resource_store_dir}/tables/${module}.txt COPYONLY)
endfunction()
