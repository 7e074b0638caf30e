# The strap's frames without a link: heart-rate notifications and their beat times, the
# raw-ECG stream's frames and its resampling to the recorder's rate.
velmora_gtest(test_acquisition_strap
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/heart_rate_measurement_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/beat_time_builder_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ecg_stream_frame_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ecg_resampler_test.cpp
  LIBS velmora::acquisition)

velmora_fuzzer(fuzz_heart_rate_measurement
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_heart_rate_measurement.cpp
  LIBS velmora::acquisition)
velmora_fuzzer(fuzz_ecg_stream_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_ecg_stream_frame.cpp
  LIBS velmora::acquisition)
