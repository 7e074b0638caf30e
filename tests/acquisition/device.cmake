# The device access layer: emulation, driver loading, and the real drivers over
# the simulated bridge.
add_library(device_broken_driver MODULE ${CMAKE_CURRENT_LIST_DIR}/device_broken_driver.cpp)
set_target_properties(device_broken_driver PROPERTIES
  PREFIX "" OUTPUT_NAME ecgrec_v2 SUFFIX ".so" AUTOMOC OFF
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/broken_driver)

velmora_gtest(test_acquisition_device
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_test.cpp ${CMAKE_CURRENT_LIST_DIR}/device_driver_test.cpp
  LIBS velmora::acquisition velmora_heart velmora_d2xx
  DEPENDS ecgrec_v2 pulsor device_broken_driver emulation_files)
target_compile_definitions(test_acquisition_device PRIVATE
  VELMORA_BROKEN_DRIVER_DIR="${CMAKE_BINARY_DIR}/tests/broken_driver")
