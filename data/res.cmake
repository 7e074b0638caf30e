# Pictures of the review's index bars: res/*.png in the program folder, drawn by a small
# Qt program (data/res/make_res.cpp) at build time.
if(VELMORA_GUI)
  add_executable(velmora_make_res ${CMAKE_CURRENT_SOURCE_DIR}/res/make_res.cpp)
  target_link_libraries(velmora_make_res PRIVATE Qt6::Gui)
  set_target_properties(velmora_make_res PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/generators AUTOMOC OFF)
  set(velmora_res_names adaptacia starenie zdorovie stress-1000 stress-3000
      zvezda-dlia-gorizont zvezda-dlia-vertikaln)
  set(velmora_res_outputs)
  foreach(name IN LISTS velmora_res_names)
    list(APPEND velmora_res_outputs ${VELMORA_PROGRAM_DIR}/res/${name}.png)
  endforeach()
  add_custom_command(OUTPUT ${velmora_res_outputs}
    COMMAND velmora_make_res ${VELMORA_PROGRAM_DIR}/res
    DEPENDS velmora_make_res
    COMMENT "Index bar pictures"
    VERBATIM)
  add_custom_target(velmora_res ALL DEPENDS ${velmora_res_outputs})
endif()
