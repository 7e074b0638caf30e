# The training's flower pictures, Pics/fon.png and Pics/R01.png .. R10.png, drawn by
# data/pictures/make_flowers.cpp (QPainter) when the program folder is built.
if(VELMORA_GUI)
  add_executable(velmora-make-flowers ${CMAKE_CURRENT_SOURCE_DIR}/pictures/make_flowers.cpp)
  target_link_libraries(velmora-make-flowers PRIVATE Qt6::Gui)
  set_target_properties(velmora-make-flowers PROPERTIES
    AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/data)
  set(velmora_pictures ${VELMORA_PROGRAM_DIR}/Pics/fon.png)
  foreach(stage RANGE 1 10)
    string(LENGTH "${stage}" digits)
    if(digits EQUAL 1)
      set(stage "0${stage}")
    endif()
    list(APPEND velmora_pictures ${VELMORA_PROGRAM_DIR}/Pics/R${stage}.png)
  endforeach()
  add_custom_command(OUTPUT ${velmora_pictures}
    COMMAND velmora-make-flowers ${VELMORA_PROGRAM_DIR}/Pics
    DEPENDS velmora-make-flowers
    COMMENT "Drawing the flower pictures"
    VERBATIM)
  add_custom_target(velmora_pictures ALL DEPENDS ${velmora_pictures})
endif()
