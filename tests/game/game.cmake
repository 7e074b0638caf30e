velmora_gtest(game_core_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_core_test.cpp
  LIBS velmora::game_core)

# The shipped game as a real second process, driven from the program's side of the channels.
if(TARGET velmora_game)
  velmora_gtest(game_process_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_process_test.cpp
    LIBS velmora::game_core
    DEPENDS velmora_game)
endif()

# The game's window in this process: its frames in every phase, and its farewell to Velmora.
velmora_qttest(test_game_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_window_test.cpp
  LIBS velmora::game_ui)
