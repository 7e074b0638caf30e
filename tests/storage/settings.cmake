velmora_gtest(test_storage_settings
  SOURCES settings_test.cpp
  LIBS velmora::storage)

# A program started from a folder: what the start-up makes of the folder's path.
add_executable(program_folder_probe program_folder_probe.cpp)
target_link_libraries(program_folder_probe PRIVATE velmora::storage)
set_target_properties(program_folder_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(test_storage_settings program_folder_probe)
target_compile_definitions(test_storage_settings PRIVATE
  VELMORA_PROGRAM_FOLDER_PROBE="$<TARGET_FILE:program_folder_probe>")
