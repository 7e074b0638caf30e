# The manual inside the program.
velmora_qttest(test_app_help
  SOURCES help_window_test.cpp
  LIBS velmora::app
  DEPENDS velmora_manual velmora_language)
