# The index bars and texts against the clinical norms table, with real widgets offscreen.
velmora_qttest(test_review_index_bars
  SOURCES index_bars_test.cpp
  LIBS velmora::review
  DEPENDS velmora_res)
