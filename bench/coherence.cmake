# One live coherence update and the resonance table of a 15-minute assessment.
velmora_benchmark(bench_coherence
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/coherence_bench.cpp
  LIBS velmora::analysis)
set_target_properties(bench_coherence PROPERTIES AUTOMOC OFF)
