# The column names the import dialog offers, on any bytes (clang fuzz build only).
velmora_fuzzer(fuzz_import_header
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_header_fuzz.cpp
  LIBS velmora_import_examination)
