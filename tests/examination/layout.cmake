# The examination folder without windows: stage prefixes, the Info.txt status and kind, the
# detector settings codec.
velmora_gtest(test_examination_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/examination_layout_test.cpp
  LIBS velmora::examination)
