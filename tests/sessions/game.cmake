# The game sessions: their engine against real channel ends (exact bytes), and the windows
# with the shipped game as the real peer process.
velmora_gtest(test_sessions_game_engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_engine_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/game_test_support.h
  LIBS velmora::sessions)
velmora_qttest(test_sessions_game_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_windows_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/game_test_support.h
  LIBS velmora::sessions
  DEPENDS ecgrec_v2 pulsor emulation_files velmora_game)
velmora_qttest(test_sessions_mini_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_mini_windows_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/game_test_support.h
  LIBS velmora::sessions
  DEPENDS pulsor emulation_files velmora_game velmora_language)

# Not a test: the harness of scripts/game_screenshots.sh (the game session window beside the
# running game, under Xvfb).
if(VELMORA_GUI)
  add_executable(game_session_screenshots ${CMAKE_CURRENT_LIST_DIR}/game_screenshots.cpp)
  target_link_libraries(game_session_screenshots PRIVATE velmora::sessions)
  set_target_properties(game_session_screenshots PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(game_session_screenshots velmora_game ecgrec_v2 pulsor emulation_files)
endif()
