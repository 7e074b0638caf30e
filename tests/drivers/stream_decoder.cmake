velmora_gtest(driver_stream_decoder_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stream_decoder_test.cpp
  LIBS velmora_ecgrec_core velmora_pulsor_core velmora_d2xx)

velmora_fuzzer(ecg_stream_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ecg_stream_fuzzer.cpp
  LIBS velmora_ecgrec_core)
velmora_fuzzer(pulse_stream_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pulse_stream_fuzzer.cpp
  LIBS velmora_pulsor_core)
