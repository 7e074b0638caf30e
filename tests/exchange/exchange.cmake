velmora_gtest(exchange_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_message_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_exchange_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/channel_test_support.h
  LIBS velmora::exchange)

velmora_fuzzer(game_channel_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_channel_fuzzer.cpp
  LIBS velmora::exchange
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fixtures/channel_corpus)
