# The screenshot program of the review (run by scripts/review_screens.sh, not a test).
if(VELMORA_GUI)
  add_executable(review_screens review_screens.cpp reference_recording.cpp
                 ${PROJECT_SOURCE_DIR}/tests/acquisition/wfdb_record.cpp)
  target_link_libraries(review_screens PRIVATE velmora::review)
  set_target_properties(review_screens PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(review_screens velmora_res velmora_language)
endif()
