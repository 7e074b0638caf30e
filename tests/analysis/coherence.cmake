# The coherence ratio, the breathing pacer and the resonance-frequency table.
velmora_gtest(test_analysis_coherence
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/coherence_test.cpp
  LIBS velmora::analysis)
set_target_properties(test_analysis_coherence PROPERTIES AUTOMOC OFF)
