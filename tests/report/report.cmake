# The report: conclusion rules and filling templates (the shipped ones included).
velmora_gtest(test_report
  SOURCES report_test_main.cpp conclusion_test.cpp report_builder_test.cpp course_conclusion_test.cpp
  LIBS velmora::report_core
  DEPENDS velmora_templates)

# Examinations made from the reference ECG, for the report tool's test and for looking at
# the reports as pictures.
add_library(report_reference_exam STATIC reference_exam.cpp
            ${PROJECT_SOURCE_DIR}/tests/acquisition/wfdb_record.cpp)
target_link_libraries(report_reference_exam PUBLIC velmora::acquisition velmora::storage)
target_compile_definitions(report_reference_exam PRIVATE VELMORA_SHARED_DATA="${VELMORA_SHARED_DATA_DIR}")
set_target_properties(report_reference_exam PROPERTIES AUTOMOC OFF)
add_executable(make_reference_exam make_reference_exam.cpp)
target_link_libraries(make_reference_exam PRIVATE report_reference_exam)
set_target_properties(make_reference_exam PROPERTIES AUTOMOC OFF
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

# The report tool (run as a program, its PDFs read back with pdftotext) and the dynamics;
# every tool that reads a recording on the same damaged recordings.
if(TARGET velmora_review_report)
  velmora_gtest(test_report_tool
    SOURCES report_test_main.cpp report_tool_test.cpp damaged_input_tool_test.cpp
    LIBS velmora::review_report report_reference_exam
    DEPENDS velmora-report velmora-hrv velmora-export velmora_templates)
  velmora_qttest(test_report_windows
    SOURCES report_windows_test.cpp
    LIBS velmora::review
    DEPENDS velmora_templates velmora_language)
endif()

# Templates come from the language folder: any bytes are refused or filled.
velmora_fuzzer(fuzz_report_template
  SOURCES report_template_fuzz.cpp
  LIBS velmora::report_core
  CORPUS ${PROJECT_SOURCE_DIR}/tests/richtext/fixtures/richtext)
