# HRV analysis: indices, spectrum and the velmora-hrv tool.
velmora_gtest(test_analysis_hrv
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hrv_indices_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spectrum_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/direct_spectrum.cpp
  LIBS velmora::analysis Threads::Threads)
set_target_properties(test_analysis_hrv PROPERTIES AUTOMOC OFF)

velmora_gtest(test_analysis_hrv_tool
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hrv_tool_test.cpp
  LIBS velmora::examination velmora::analysis
  DEPENDS velmora-hrv)
set_target_properties(test_analysis_hrv_tool PROPERTIES AUTOMOC OFF)

# The example of five equal intervals, straight through the program laid into the
# program folder: the range 0 becomes 1 and the list ends after TP.
add_test(NAME velmora_hrv_five_equal_intervals
         COMMAND velmora-hrv ${CMAKE_CURRENT_LIST_DIR}/fixtures/hrv/five_800.txt)
set_tests_properties(velmora_hrv_five_equal_intervals PROPERTIES
  PASS_REGULAR_EXPRESSION
    "^N=5\nMean=800\\.0\nStdDev=0\\.000\nPulse=75\\.0\nRMax=800\\.0\nRMin=800\\.0\nX=1\\.000\n.*\nIN=60606\\.1\n.*\nVLF=0\\.000\nTP=0\\.000\n$"
  FAIL_REGULAR_EXPRESSION "%HF|IC=")

velmora_fuzzer(fuzz_analysis_hrv
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hrv_fuzz.cpp
  LIBS velmora::examination velmora::analysis)
