# velmora-record on a fake strap: real Qt Bluetooth against python3-dbusmock's BlueZ on a
# private bus (scripts/fake_strap.py). Each case runs a few seconds of strap time, in real
# time against the sessions' 3 s silence rule, so alone.
velmora_gtest(test_strap_record
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fake_strap_record_test.cpp
  LIBS velmora::strap velmora::session_core
  DEPENDS velmora-record
  RUN_SERIAL)
