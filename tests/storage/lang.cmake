# Small language workbooks, each showing one rule of the loader, made at build time.
set(velmora_lang_fixture_dir ${CMAKE_CURRENT_BINARY_DIR}/lang_fixtures)
set(velmora_lang_fixtures)
foreach(name main second active noid wide mini)
  list(APPEND velmora_lang_fixtures ${velmora_lang_fixture_dir}/${name}.xls)
endforeach()
add_custom_command(OUTPUT ${velmora_lang_fixtures}
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/make_lang_fixtures.py
          ${velmora_lang_fixture_dir}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_lang_fixtures.py
  COMMENT "Language test workbooks"
  VERBATIM)
add_custom_target(velmora_lang_fixtures DEPENDS ${velmora_lang_fixtures})

velmora_gtest(test_storage_lang
  SOURCES lang_test.cpp xls_active_sheet_test.cpp
  LIBS velmora::storage
  DEPENDS velmora_lang_fixtures velmora_language)
target_compile_definitions(test_storage_lang PRIVATE
  VELMORA_LANG_FIXTURES="${velmora_lang_fixture_dir}")

velmora_fuzzer(fuzz_xls_active_sheet
  SOURCES xls_active_sheet_fuzzer.cpp
  LIBS velmora::storage
  CORPUS ${velmora_lang_fixture_dir})
if(TARGET fuzz_xls_active_sheet)
  add_dependencies(fuzz_xls_active_sheet velmora_lang_fixtures)
endif()
