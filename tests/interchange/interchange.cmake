# Data interchange: the RR file parser and the text fields of EDF+ and CSV.
velmora_gtest(test_interchange
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/rr_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_fields_test.cpp
  LIBS velmora::interchange velmora::records)
set_target_properties(test_interchange PROPERTIES AUTOMOC OFF)
velmora_fuzzer(fuzz_interchange_rr_import
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rr_import_fuzz.cpp
  LIBS velmora::interchange
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fixtures/corpus)
