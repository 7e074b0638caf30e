# Record files (".bfd") and the emulation files.
velmora_gtest(test_acquisition_records
  SOURCES records_file_test.cpp records_emulation_test.cpp
  LIBS velmora::acquisition)

velmora_fuzzer(fuzz_record_file
  SOURCES fuzz_record_file.cpp
  LIBS velmora::acquisition
  SECONDS 20
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/records_corpus)

# The Qt-free codec: record files, "badrr.dat", whole-file reading and replacing.
velmora_gtest(test_acquisition_record_codec
  SOURCES record_codec_test.cpp
  LIBS velmora::records)
set_target_properties(test_acquisition_record_codec PROPERTIES AUTOMOC OFF)

# "badrr.dat" and "RR.bfd" bytes as a recording's beats are loaded from them.
velmora_fuzzer(fuzz_recording_beats
  SOURCES fuzz_recording_beats.cpp
  LIBS velmora::records
  SECONDS 20)
if(TARGET fuzz_recording_beats)
  set_target_properties(fuzz_recording_beats PROPERTIES AUTOMOC OFF)
endif()

# "RRpair.dat" as the beats of a recording are loaded with it.
velmora_fuzzer(fuzz_beat_pair
  SOURCES fuzz_beat_pair.cpp
  LIBS velmora::records
  SECONDS 20
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/beat_pair_corpus)
if(TARGET fuzz_beat_pair)
  set_target_properties(fuzz_beat_pair PROPERTIES AUTOMOC OFF)
endif()
