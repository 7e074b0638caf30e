# Beat artefacts: classification and correction of missed, extra, ectopic and misaligned beats.
velmora_gtest(test_analysis_artefacts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/artefact_test.cpp
  LIBS velmora::analysis)
set_target_properties(test_analysis_artefacts PROPERTIES AUTOMOC OFF)

velmora_fuzzer(fuzz_analysis_artefacts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/artefact_fuzz.cpp
  LIBS velmora::analysis)
