# The review frame with real widgets, offscreen: mouse editing on the ECG chart, the
# artefact warning, the save question, the index bars and the hint.
velmora_qttest(test_review_frame
  SOURCES review_frame_test.cpp review_test_support.cpp
  LIBS velmora::review
  DEPENDS velmora_res velmora_language)

# The artefact warning and the detector dialog on their own.
velmora_qttest(test_review_dialogs
  SOURCES review_dialogs_test.cpp
  LIBS velmora::review)
