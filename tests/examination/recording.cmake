# A recording's beat files: "RR.bfd", "badrr.dat", "RRpair.dat", with the whole-file
# reading and replacing they are written through.
velmora_gtest(test_examination_recording
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/recording_beats_test.cpp
  LIBS velmora::examination)
set_target_properties(test_examination_recording PROPERTIES AUTOMOC OFF)
# "badrr.dat" and "RR.bfd" bytes as a recording's beats are loaded from them.
velmora_fuzzer(fuzz_recording_beats
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_recording_beats.cpp
  LIBS velmora::examination
  SECONDS 20)
# "RRpair.dat" as the beats of a recording are loaded with it.
velmora_fuzzer(fuzz_beat_pair
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_beat_pair.cpp
  LIBS velmora::examination
  SECONDS 20
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/beat_pair_corpus)
