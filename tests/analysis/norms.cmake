# The clinical norms table read by the index bars, texts, health index, reports and dynamics.
velmora_gtest(test_analysis_norms
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/clinical_norms_test.cpp
  LIBS velmora::analysis)
set_target_properties(test_analysis_norms PROPERTIES AUTOMOC OFF)
