// A driver library that lacks "Start": the device layer must refuse it.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) void* Open(const char*) {
  return nullptr;
}
extern "C" __attribute__((visibility("default"))) int32_t Close(void*) {
  return 0;
}
