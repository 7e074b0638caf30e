# The review: opening a recording to the first paint of the first tab, and one drag step
# of a beat marker.
if(VELMORA_GUI)
  velmora_benchmark(bench_review
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/review_bench.cpp
      ${PROJECT_SOURCE_DIR}/tests/review/reference_recording.cpp
      ${PROJECT_SOURCE_DIR}/tests/acquisition/wfdb_record.cpp
    LIBS velmora::review)
endif()
