# Session helpers of the windows (the engines are tested in tests/session_core), and the
# session windows on the emulated recorder with a clock stepped by the tests.
velmora_gtest(test_sessions_logic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/training_common_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/session_settings_test.cpp
  LIBS velmora::sessions)
velmora_qttest(test_sessions_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_windows_test.cpp
  LIBS velmora::sessions
  DEPENDS ecgrec_v2 emulation_files velmora_pictures velmora_sounds velmora-record)
velmora_qttest(test_sessions_dialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_dialogs_test.cpp
  LIBS velmora::sessions)
# Not a test: opens the session windows on the emulated recorder and saves pictures of
# them (scripts/screenshots-sessions.sh runs it under Xvfb).
if(VELMORA_GUI)
  add_executable(sessions_screenshots ${CMAKE_CURRENT_LIST_DIR}/sessions_screenshots.cpp)
  target_link_libraries(sessions_screenshots PRIVATE velmora::sessions velmora::review)
  target_compile_definitions(sessions_screenshots PRIVATE VELMORA_PROGRAM_DIR="${VELMORA_PROGRAM_DIR}")
  set_target_properties(sessions_screenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(sessions_screenshots ecgrec_v2 emulation_files velmora_pictures velmora_sounds)
  if(TARGET velmora_language)
    add_dependencies(sessions_screenshots velmora_language)
  endif()
endif()
