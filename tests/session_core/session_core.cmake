# The sessions without a window: engines, recorder, the run on the emulated devices and
# the headless recorder program. No widgets, so the sanitizer build runs them too.
velmora_gtest(test_session_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_engine_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/session_run_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/record_tool_test.cpp
  LIBS velmora::session_core
  DEPENDS ecgrec_v2 pulsor emulation_files velmora-record)
