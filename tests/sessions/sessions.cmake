# Session helpers and engines (no window), and the session windows on the emulated
# recorder with a clock stepped by the tests.
velmora_gtest(test_sessions_logic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/training_common_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/session_engine_test.cpp
  LIBS velmora::sessions)
velmora_qttest(test_sessions_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_windows_test.cpp
  LIBS velmora::sessions
  DEPENDS ecgrec_v2 emulation_files velmora_pictures velmora_sounds)
velmora_qttest(test_sessions_dialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_dialogs_test.cpp
  LIBS velmora::sessions)
