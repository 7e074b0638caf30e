# Filters, beat detectors and the per-sample ECG chain.
velmora_gtest(test_acquisition_dsp
  SOURCES iir_filter_test.cpp pulse_finder_test.cpp pulse_finder2_test.cpp ecg_chain_test.cpp
  LIBS velmora::acquisition)
