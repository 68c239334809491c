# Helpers shared by the module CMakeLists files.

# korvanta_library(NAME SOURCES... [DEPS ...]) — a static library of ours, with
# src/ on its include path, so headers are included as "engine/core/world.hpp".
function(korvanta_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  korvanta_target_defaults(${name})
endfunction()

# korvanta_test(NAME SOURCES... DEPS ... [LABELS ...]) — one GoogleTest program;
# each case becomes a CTest test. Tests labelled "gl" need a display (scripts/test
# runs them under xvfb-run).
function(korvanta_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  korvanta_target_defaults(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_LABELS)
    gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Adds a subdirectory only when it has a CMakeLists.txt (modules arrive one by one).
# KORVANTA_SKIP_MODULES (a list of paths such as "src/velmora;tests/velmora")
# leaves folders out of a build, for working on one module while another is
# half-written in the same tree.
set(KORVANTA_SKIP_MODULES "" CACHE STRING "Folders (relative to the source root) to leave out")
macro(korvanta_optional_subdirectory dir)
  file(RELATIVE_PATH _korvanta_rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT _korvanta_rel IN_LIST KORVANTA_SKIP_MODULES)
    add_subdirectory(${dir})
  endif()
endmacro()
