# The beat sound Sounds/beep004.wav, written by data/sounds/make_beep.py.
set(velmora_beep ${VELMORA_PROGRAM_DIR}/Sounds/beep004.wav)
add_custom_command(OUTPUT ${velmora_beep}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_PROGRAM_DIR}/Sounds
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/sounds/make_beep.py ${velmora_beep}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sounds/make_beep.py
  COMMENT "Writing the beat sound"
  VERBATIM)
add_custom_target(velmora_sounds ALL DEPENDS ${velmora_beep})
