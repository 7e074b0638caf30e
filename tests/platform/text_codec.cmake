# Text files of other programs as UTF-8, on any bytes (clang fuzz build only).
velmora_fuzzer(fuzz_text_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_file_fuzz.cpp
  LIBS velmora::platform)
