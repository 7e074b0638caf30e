# The standard HRV indices beside the result list, against the scipy reference.
velmora_gtest(test_analysis_standard
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/standard_test.cpp
  LIBS velmora::analysis)
set_target_properties(test_analysis_standard PROPERTIES AUTOMOC OFF)

velmora_gtest(test_analysis_standard_tool
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/standard_tool_test.cpp
  DEPENDS velmora-hrv)
set_target_properties(test_analysis_standard_tool PROPERTIES AUTOMOC OFF)

velmora_fuzzer(fuzz_analysis_standard
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/standard_fuzz.cpp
  LIBS velmora::analysis)
