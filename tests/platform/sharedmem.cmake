# Named shared memory and the named mutex, with real second processes.
velmora_gtest(test_platform_sharedmem
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shared_memory_test.cpp ${CMAKE_CURRENT_LIST_DIR}/named_mutex_test.cpp
  LIBS velmora::sharedmem)
