# Beat artefacts: classification and correction of a day of beats.
velmora_benchmark(bench_artefacts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/artefacts_bench.cpp
  LIBS velmora::analysis)
set_target_properties(bench_artefacts PROPERTIES AUTOMOC OFF)
