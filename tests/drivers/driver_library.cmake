velmora_gtest(driver_library_test RUN_SERIAL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/driver_library_test.cpp
  LIBS velmora_d2xx ${CMAKE_DL_LIBS}
  DEPENDS ecgrec_v2 pulsor)

# A driver library exports its seven calls and nothing else.
foreach(driver ecgrec_v2 pulsor)
  add_test(NAME ${driver}_exports_only_seven_calls
    COMMAND sh -c "test \"$(nm -D --defined-only \"$1\" | awk '{print $3}' | sort | tr '\\n' ' ')\" = 'Close Open QueryChannel QueryDevice Read Start Stop '" sh
            $<TARGET_FILE:${driver}>)
endforeach()

velmora_gtest(driver_concurrency_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/driver_concurrency_test.cpp
  LIBS velmora_d2xx ${CMAKE_DL_LIBS}
  DEPENDS ecgrec_v2 pulsor)
