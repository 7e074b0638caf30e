# The review model without widgets: beat rules, record files, the document and its undo,
# the review session (flags, recalculation, save) on a real database.
velmora_gtest(test_review_model
  SOURCES review_document_test.cpp recording_files_test.cpp index_rules_test.cpp
          review_session_test.cpp artefact_preview_test.cpp
          review_test_support.cpp
  LIBS velmora::review_model)
