# The breathing record of a paced stage.
velmora_gtest(test_examination_breathing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/breathing_record_test.cpp
  LIBS velmora::examination)

velmora_fuzzer(fuzz_breathing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_breathing.cpp
  LIBS velmora::examination velmora::analysis
  SECONDS 10)
