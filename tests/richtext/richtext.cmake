# Rich text: the library tests run in every build, the sanitizer build included; the
# editor widget's test needs the GUI build.
velmora_gtest(test_richtext
  SOURCES
    richtext_test_main.cpp richtext_test_support.cpp rtf_reader_test.cpp
    rtf_round_trip_test.cpp rtf_fixtures_test.cpp text_replace_test.cpp
    document_printer_test.cpp report_template_test.cpp
  LIBS velmora::richtext)

# The reader meets hostile bytes; the fixtures seed the fuzzer's corpus.
velmora_fuzzer(fuzz_rtf_reader
  SOURCES rtf_reader_fuzz.cpp
  LIBS velmora::richtext
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/richtext)

velmora_qttest(test_richtext_editor
  SOURCES rich_text_editor_test.cpp
  LIBS velmora::richtext)
