# Filling the shipped report template (see report_bench.cpp).
velmora_benchmark(bench_report
  SOURCES report_bench.cpp
  LIBS velmora::report_core)
target_compile_definitions(bench_report PRIVATE VELMORA_PROGRAM_DIR="${VELMORA_PROGRAM_DIR}")
add_dependencies(bench_report velmora_templates)
if(TARGET velmora_review_report)
  target_link_libraries(bench_report PRIVATE velmora::review_report)
  target_compile_definitions(bench_report PRIVATE VELMORA_BENCH_REPORT_PICTURES)
endif()
