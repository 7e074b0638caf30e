if(TARGET velmora::app)
  velmora_benchmark(bench_app
    SOURCES app_bench.cpp
    LIBS velmora::app)
endif()
