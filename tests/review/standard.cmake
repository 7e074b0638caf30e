# The "Standard indices" tab and the review's export: what they decide without widgets
# (on a recording made from the reference ECG; the EDF+ read back with EDFlib) and the
# tab and the export menu in the frame, offscreen.
velmora_gtest(test_review_standard
  SOURCES standard_view_test.cpp review_export_test.cpp reference_recording.cpp
          review_test_support.cpp ${PROJECT_SOURCE_DIR}/tests/acquisition/wfdb_record.cpp
  LIBS velmora::review_model ${EDFLIB_LIBRARY})
target_include_directories(test_review_standard PRIVATE ${EDFLIB_INCLUDE_DIR})
velmora_qttest(test_review_standard_tab
  SOURCES standard_tab_test.cpp reference_recording.cpp
          ${PROJECT_SOURCE_DIR}/tests/acquisition/wfdb_record.cpp
  LIBS velmora::review
  DEPENDS velmora_res velmora_language)
