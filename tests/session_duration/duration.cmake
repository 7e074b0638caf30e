# The session-length texts typed into the duration dialogs (no widgets), and their fuzzer.
velmora_gtest(test_session_duration
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/duration_text_test.cpp
  LIBS velmora::session_duration)
set_target_properties(test_session_duration PROPERTIES AUTOMOC OFF)

velmora_fuzzer(fuzz_session_duration
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_duration_text.cpp
  LIBS velmora::session_duration
  SECONDS 20)
