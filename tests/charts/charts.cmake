# The chart kit of platform/charts: time charts, the draggable line, the bar, pictures.
velmora_qttest(test_charts_kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/chart_kit_test.cpp
  LIBS velmora::charts)
