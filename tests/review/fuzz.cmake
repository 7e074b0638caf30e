# The review's readers of outside files ("badrr.dat", "RR.bfd"), without widgets.
velmora_fuzzer(fuzz_review_recording_files
  SOURCES fuzz_recording_files.cpp ${PROJECT_SOURCE_DIR}/review/recording_files.cpp
  LIBS velmora::acquisition Qt6::Core
  SECONDS 20)
