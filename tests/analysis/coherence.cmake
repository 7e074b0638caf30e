# The coherence ratio, the breathing pacer and the resonance-frequency table.
velmora_gtest(test_analysis_coherence
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/coherence_test.cpp
  LIBS velmora::analysis)
set_target_properties(test_analysis_coherence PROPERTIES AUTOMOC OFF)

velmora_gtest(test_analysis_breathing_tool
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/breathing_tool_test.cpp
  LIBS velmora::analysis
  DEPENDS velmora-hrv)
set_target_properties(test_analysis_breathing_tool PROPERTIES AUTOMOC OFF)
