# Record files (".bfd") and the emulation files.
velmora_gtest(test_acquisition_records
  SOURCES records_file_test.cpp records_emulation_test.cpp
  LIBS velmora::acquisition)
velmora_fuzzer(fuzz_record_file
  SOURCES fuzz_record_file.cpp
  LIBS velmora::acquisition
  SECONDS 20
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/records_corpus)
