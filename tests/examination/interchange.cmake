# The import and export of an examination, through velmora-import and velmora-export (the
# EDF+ read back with EDFlib).
velmora_gtest(test_examination_interchange
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/import_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_tool_test.cpp
  LIBS velmora::examination ${EDFLIB_LIBRARY}
  DEPENDS velmora-import velmora-export)
target_include_directories(test_examination_interchange PRIVATE ${EDFLIB_INCLUDE_DIR})
set_target_properties(test_examination_interchange PROPERTIES AUTOMOC OFF)
# The column names the import dialog offers, on any bytes (clang fuzz build only).
velmora_fuzzer(fuzz_import_header
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_header_fuzz.cpp
  LIBS velmora::examination)
