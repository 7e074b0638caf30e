# Report templates: every data/templates/<Name>.html becomes Language/<Name>.rtf in the
# program folder, written by make_templates with the program's own RTF writer.
if(TARGET velmora::richtext)
  add_executable(make_templates templates/make_templates.cpp)
  target_link_libraries(make_templates PRIVATE velmora::richtext)
  set_target_properties(make_templates PROPERTIES
    AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/data)
  file(GLOB velmora_template_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/templates/*.html)
  list(SORT velmora_template_sources)
  set(velmora_templates)
  foreach(source IN LISTS velmora_template_sources)
    get_filename_component(name ${source} NAME_WLE)
    list(APPEND velmora_templates ${VELMORA_PROGRAM_DIR}/Language/${name}.rtf)
  endforeach()
  if(velmora_templates)
    add_custom_command(OUTPUT ${velmora_templates}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_PROGRAM_DIR}/Language
      # Qt's own caches count as leaks to a sanitizer build; the generator is not under test.
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:make_templates>
              ${VELMORA_PROGRAM_DIR}/Language ${velmora_template_sources}
      DEPENDS make_templates ${velmora_template_sources}
      COMMENT "Report templates"
      VERBATIM)
    add_custom_target(velmora_templates ALL DEPENDS ${velmora_templates})
  endif()
endif()
