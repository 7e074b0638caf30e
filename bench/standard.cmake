# The standard HRV indices of a 5-minute and a 24-hour series, whole and by method.
velmora_benchmark(bench_standard
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/standard_bench.cpp
  LIBS velmora::analysis)
set_target_properties(bench_standard PROPERTIES AUTOMOC OFF)
