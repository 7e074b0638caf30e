# Small helpers so that every folder declares its targets the same way.

# velmora_library(NAME <name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Static library velmora_<name> with the alias velmora::<name>; headers are
# included as "<folder>/<file>.h" from the repository root.
function(velmora_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a folder whose code has not arrived yet
  endif()
  add_library(velmora_${ARG_NAME} STATIC ${ARG_SOURCES})
  add_library(velmora::${ARG_NAME} ALIAS velmora_${ARG_NAME})
  target_include_directories(velmora_${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(velmora_${ARG_NAME} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

function(_velmora_test_env out)
  set(${out}
      "VELMORA_PROGRAM_DIR=${VELMORA_PROGRAM_DIR};VELMORA_SHARED_DATA=${VELMORA_SHARED_DATA_DIR};QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config"
      PARENT_SCOPE)
endfunction()

function(_velmora_test_defs target)
  target_compile_definitions(${target} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    VELMORA_SHARED_DATA="${VELMORA_SHARED_DATA_DIR}"
    VELMORA_PROGRAM_DIR="${VELMORA_PROGRAM_DIR}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# velmora_gtest(<name> SOURCES ... LIBS ... [RUN_SERIAL]): a GoogleTest program, each test a
# CTest case. RUN_SERIAL: cases that count what a device thread delivers in real time, so that
# other tests do not take their cores.
function(velmora_gtest name)
  cmake_parse_arguments(ARG "RUN_SERIAL" "TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  _velmora_test_defs(${name})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  _velmora_test_env(env)
  set(serial FALSE)
  if(ARG_RUN_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES RUN_SERIAL ${serial} TIMEOUT ${ARG_TIMEOUT})
  # Not through PROPERTIES: that is one flat name/value list, so a list value such as the
  # environment would be cut after its first entry. CTest reads this file after the one
  # that lists the discovered cases in ${name}_TESTS.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
       "if(${name}_TESTS)\n"
       "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# velmora_qttest(<name> SOURCES ... LIBS ...): a Qt Test program run offscreen.
function(velmora_qttest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(NOT VELMORA_GUI)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  _velmora_test_defs(${name})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  _velmora_test_env(env)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# velmora_fuzzer(<name> SOURCES ... LIBS ... [SECONDS n] [CORPUS dir]):
# a libFuzzer target, run for a bounded time as a test when VELMORA_FUZZ is on.
function(velmora_fuzzer name)
  cmake_parse_arguments(ARG "" "SECONDS;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT VELMORA_FUZZ)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  _velmora_test_defs(${name})
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${work})
  set(dirs ${work})
  if(ARG_CORPUS)
    list(APPEND dirs ${ARG_CORPUS})
  endif()
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10 ${dirs}
           WORKING_DIRECTORY ${work})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

# velmora_benchmark(<name> SOURCES ... LIBS ...): a Google Benchmark program in build/bench.
function(velmora_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VELMORA_SHARED_DATA="${VELMORA_SHARED_DATA_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# velmora_tool(<name> SOURCES ... LIBS ...): a command-line program laid into the program folder.
function(velmora_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# velmora_include_fragments(): includes every *.cmake fragment of the current folder, so
# that each group of tests or benchmarks declares its programs in a file of its own.
# A macro, so the fragments run in the folder's own scope.
macro(velmora_include_fragments)
  file(GLOB _velmora_fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _velmora_fragments)
  foreach(_velmora_fragment IN LISTS _velmora_fragments)
    include(${_velmora_fragment})
  endforeach()
endmacro()
