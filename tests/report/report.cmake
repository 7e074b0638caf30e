# The report: conclusion rules and filling templates (the shipped ones included).
velmora_gtest(test_report
  SOURCES report_test_main.cpp conclusion_test.cpp report_builder_test.cpp
  LIBS velmora::report_core)
