# HRV analysis: the whole result list, the fast spectrum and the direct 32-bit DFT.
velmora_benchmark(bench_hrv
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hrv_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/analysis/direct_spectrum.cpp
  LIBS velmora::analysis)
set_target_properties(bench_hrv PROPERTIES AUTOMOC OFF)
