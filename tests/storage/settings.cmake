velmora_gtest(test_storage_settings
  SOURCES settings_test.cpp
  LIBS velmora::storage)
