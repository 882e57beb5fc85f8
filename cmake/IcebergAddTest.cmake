# iceberg_add_test(NAME <name> SOURCES <file>... [LIBRARIES <library>...] [DEPENDS <target>...]
#                  [DEFINITIONS <definition>...])
#
# One GoogleTest program in build/tests/, each of its tests registered with CTest. The program links the shared
# main (GoogleTest, Qt Widgets and Qt Test) and exactly the LIBRARIES named, the project libraries whose headers
# it includes; DEPENDS names the programs it starts, so that building the test builds them. Every test knows
# the build and source folders as ICEBERG_BINARY_DIR and ICEBERG_SOURCE_DIR and runs with
# QT_QPA_PLATFORM=offscreen in build/tests/.
function(iceberg_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 test "" "NAME" "SOURCES;LIBRARIES;DEPENDS;DEFINITIONS")
  if(NOT test_NAME OR NOT test_SOURCES OR test_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "iceberg_add_test needs NAME and SOURCES (unexpected: ${test_UNPARSED_ARGUMENTS})")
  endif()
  add_executable(${test_NAME} ${test_SOURCES})
  target_link_libraries(${test_NAME} PRIVATE iceberg_test_main ${test_LIBRARIES})
  target_precompile_headers(${test_NAME} REUSE_FROM iceberg_test_main)
  # The tests' shared headers are reached as "support/..." and "window_support/...".
  target_include_directories(${test_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${test_NAME} PRIVATE
    ICEBERG_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ICEBERG_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ${test_DEFINITIONS})
  if(test_DEPENDS)
    add_dependencies(${test_NAME} ${test_DEPENDS})
  endif()
  set_target_properties(${test_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${test_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
