velmora_benchmark(bench_richtext
  SOURCES richtext_bench.cpp
  LIBS velmora::richtext)
