# Folder database, "Info.txt" and the list payload helpers.
velmora_gtest(test_storage_db
  SOURCES db_test.cpp db_info_file_test.cpp db_records_test.cpp
  LIBS velmora::storage)

velmora_fuzzer(fuzz_info_file
  SOURCES fuzz_info_file.cpp
  LIBS velmora::storage
  SECONDS 20
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/db_info_corpus)
