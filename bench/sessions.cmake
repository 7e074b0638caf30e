# One read-loop tick of the session windows on the emulated recorder (500 samples/s):
# a normal 100 ms tick and a catch-up tick of 10 s, each with its queued replot.
if(VELMORA_GUI)
  velmora_benchmark(bench_sessions
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sessions_bench.cpp
    LIBS velmora::sessions)
  target_compile_definitions(bench_sessions PRIVATE VELMORA_PROGRAM_DIR="${VELMORA_PROGRAM_DIR}")
  add_dependencies(bench_sessions ecgrec_v2 emulation_files velmora_pictures)
endif()
