# Filters, beat detectors and the per-sample ECG chain.
velmora_gtest(test_acquisition_dsp
  SOURCES iir_filter_test.cpp pulse_finder_test.cpp pulse_finder2_test.cpp ecg_chain_test.cpp
  LIBS velmora::acquisition velmora_heart)

# Record 100 of the MIT-BIH Arrhythmia Database (read from the shared data folder)
# through the chain and through velmora-ecg.
velmora_gtest(test_acquisition_mitdb
  SOURCES mitdb_test.cpp wfdb_record.cpp
  LIBS velmora::acquisition Qt6::Core
  DEPENDS velmora-ecg)

# The velmora-ecg and velmora-emu commands on files in temporary folders.
velmora_gtest(test_velmora_ecg
  SOURCES ecg_tool_test.cpp
  LIBS velmora::acquisition Qt6::Core
  DEPENDS velmora-ecg velmora-emu)

velmora_fuzzer(fuzz_ecg_chain
  SOURCES ecg_chain_fuzzer.cpp
  LIBS velmora::acquisition)
