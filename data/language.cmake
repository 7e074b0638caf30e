# Language workbooks: every data/language/<name>.tsv becomes Language/<name>.xls in the
# program folder, built by data/language/make_workbooks.py (python3-xlwt).
set(VELMORA_PYTHON3 /usr/bin/python3)
set(VELMORA_MAKE_WORKBOOKS ${CMAKE_CURRENT_SOURCE_DIR}/language/make_workbooks.py)
file(GLOB velmora_language_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/language/*.tsv)
list(SORT velmora_language_sources)
set(velmora_language_workbooks)
foreach(source IN LISTS velmora_language_sources)
  get_filename_component(name ${source} NAME_WE)
  list(APPEND velmora_language_workbooks ${VELMORA_PROGRAM_DIR}/Language/${name}.xls)
endforeach()
if(velmora_language_workbooks)
  add_custom_command(OUTPUT ${velmora_language_workbooks}
    COMMAND ${VELMORA_PYTHON3} ${VELMORA_MAKE_WORKBOOKS} ${VELMORA_PROGRAM_DIR}/Language
            ${velmora_language_sources}
    DEPENDS ${VELMORA_MAKE_WORKBOOKS} ${velmora_language_sources}
    COMMENT "Language workbooks"
    VERBATIM)
  add_custom_target(velmora_language ALL DEPENDS ${velmora_language_workbooks})
endif()
