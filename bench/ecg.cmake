# The ECG recorder's per-sample work: the whole chain, and its filters and detectors alone.
velmora_benchmark(bench_ecg
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ecg_bench.cpp
  LIBS velmora::acquisition)
set_target_properties(bench_ecg PROPERTIES AUTOMOC OFF)
