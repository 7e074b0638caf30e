# Data interchange: RR files in (parser and velmora-import), EDF+ and CSV out
# (velmora-export, the EDF+ read back with EDFlib).
velmora_gtest(test_interchange
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/rr_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_fields_test.cpp
  LIBS velmora::interchange velmora::records ${EDFLIB_LIBRARY}
  DEPENDS velmora-import velmora-export)
target_include_directories(test_interchange PRIVATE ${EDFLIB_INCLUDE_DIR})
set_target_properties(test_interchange PROPERTIES AUTOMOC OFF)

velmora_fuzzer(fuzz_interchange_rr_import
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rr_import_fuzz.cpp
  LIBS velmora::interchange
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fixtures/corpus)
