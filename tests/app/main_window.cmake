velmora_qttest(test_app_main_window
  SOURCES main_window_test.cpp
  LIBS velmora::app
  DEPENDS velmora_language)
