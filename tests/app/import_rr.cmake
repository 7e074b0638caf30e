velmora_qttest(test_app_import_rr
  SOURCES import_rr_test.cpp app_test_support.h
  LIBS velmora::app
  DEPENDS velmora_language)
