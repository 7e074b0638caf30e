// The seven exports of a driver library, defined once for both drivers. A
// driver's exports.cpp defines VELMORA_DRIVER_PROFILE (its DriverProfile) and
// includes this file.
#pragma once

#include <type_traits>

#include "drivers/common/driver_core.h"
#include "drivers/driver_interface.h"

#define VELMORA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

__attribute__((constructor)) void DriverLoad() {
  velmora::driver::LoadLibrary(VELMORA_DRIVER_PROFILE, reinterpret_cast<const void*>(&DriverLoad));
}

__attribute__((destructor)) void DriverUnload() {
  velmora::driver::UnloadLibrary();
}

}  // namespace

VELMORA_EXPORT void* Open(const char* serial) {
  return velmora::driver::Open(serial);
}
VELMORA_EXPORT int32_t Close(void* handle) {
  return velmora::driver::Close(handle);
}
VELMORA_EXPORT void* QueryDevice(void* handle) {
  return velmora::driver::QueryDevice(handle);
}
VELMORA_EXPORT void* QueryChannel(void* handle, uint32_t channel) {
  return velmora::driver::QueryChannel(handle, channel);
}
VELMORA_EXPORT int32_t Start(void* handle, uint32_t mask) {
  return velmora::driver::Start(handle, mask);
}
VELMORA_EXPORT int32_t Stop(void* handle) {
  return velmora::driver::Stop(handle);
}
VELMORA_EXPORT void* Read(void* handle) {
  return velmora::driver::Read(handle);
}

// The definitions above have exactly the interface's types.
static_assert(std::is_same_v<decltype(&Open), TDLLOpen>);
static_assert(std::is_same_v<decltype(&Close), TDLLClose>);
static_assert(std::is_same_v<decltype(&QueryDevice), TDLLQueryDevice>);
static_assert(std::is_same_v<decltype(&QueryChannel), TDLLQueryChannel>);
static_assert(std::is_same_v<decltype(&Start), TDLLStart>);
static_assert(std::is_same_v<decltype(&Stop), TDLLStop>);
static_assert(std::is_same_v<decltype(&Read), TDLLRead>);
