# The user manual: data/manual/ (one folder per language, "ru" and "en", and the pictures
# they share in images/) is laid into Manual/ of the program folder; the help window shows
# the page of the program's language.
file(GLOB_RECURSE velmora_manual_files CONFIGURE_DEPENDS
     RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/manual ${CMAKE_CURRENT_SOURCE_DIR}/manual/*)
set(velmora_manual_outputs)
foreach(rel IN LISTS velmora_manual_files)
  set(out ${VELMORA_PROGRAM_DIR}/Manual/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/manual/${rel} ${out}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/manual/${rel}
    VERBATIM)
  list(APPEND velmora_manual_outputs ${out})
endforeach()
add_custom_target(velmora_manual ALL DEPENDS ${velmora_manual_outputs})
