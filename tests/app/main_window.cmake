velmora_qttest(test_app_main_window
  SOURCES main_window_test.cpp
  LIBS velmora::app
  DEPENDS velmora_language)
velmora_gtest(test_app_storage
  SOURCES patient_database_test.cpp password_store_test.cpp
  LIBS velmora::app)
velmora_qttest(test_app_lists
  SOURCES lists_test.cpp
  LIBS velmora::app)
velmora_qttest(test_app_workflow
  SOURCES main_window_workflow_test.cpp app_test_support.h
  LIBS velmora::app
  DEPENDS velmora_language ecgrec_v2 pulsor emulation_files)
velmora_qttest(test_app_end_to_end
  SOURCES end_to_end_test.cpp app_test_support.h
  LIBS velmora::app
  DEPENDS velmora_language velmora_templates Velmora)
velmora_qttest(test_app_english_texts
  SOURCES english_texts_test.cpp app_test_support.h
  LIBS velmora::app
  DEPENDS velmora_language)
velmora_gtest(test_app_interrupted
  SOURCES interrupted_seance_test.cpp killed_recording.h
  LIBS velmora::app)
velmora_qttest(test_app_settings
  SOURCES settings_test.cpp
  LIBS velmora::app
  DEPENDS velmora_language)
