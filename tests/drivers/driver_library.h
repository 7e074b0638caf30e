// A driver library loaded with dlopen from the program folder, inside a fresh
// temporary working folder (where its log file goes), with the simulated
// bridge selected. Shared by the driver and device layer tests.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "drivers/driver_interface.h"

namespace velmora::testing {

struct DriverLibrary {
  explicit DriverLibrary(const std::filesystem::path& file) {
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      ADD_FAILURE() << dlerror();
      return;
    }
    Bind(Open, "Open");
    Bind(Close, "Close");
    Bind(QueryDevice, "QueryDevice");
    Bind(QueryChannel, "QueryChannel");
    Bind(Start, "Start");
    Bind(Stop, "Stop");
    Bind(Read, "Read");
  }
  ~DriverLibrary() {
    if (handle != nullptr) {
      dlclose(handle);
    }
  }
  DriverLibrary(const DriverLibrary&) = delete;
  DriverLibrary& operator=(const DriverLibrary&) = delete;

  template <typename F>
  void Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    EXPECT_NE(function, nullptr) << name;
  }

  void* handle = nullptr;
  TDLLOpen Open = nullptr;
  TDLLClose Close = nullptr;
  TDLLQueryDevice QueryDevice = nullptr;
  TDLLQueryChannel QueryChannel = nullptr;
  TDLLStart Start = nullptr;
  TDLLStop Stop = nullptr;
  TDLLRead Read = nullptr;
};

// Runs each test in its own temporary folder with the simulated bridge and no
// simulator options left over from another test.
class SimulatedBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::temp_directory_path() /
              ("velmora-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    setenv("VELMORA_D2XX", "sim", 1);
    for (const char* name : {"VELMORA_D2XX_SIM_DEVICES", "VELMORA_D2XX_SIM_FAULT",
                             "VELMORA_D2XX_SIM_SPEED", "VELMORA_D2XX_STREAM"}) {
      unsetenv(name);
    }
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  static std::filesystem::path ProgramFile(const char* name) {
    return std::filesystem::path(VELMORA_PROGRAM_DIR) / name;
  }

  // The log's lines without the first ("Driver loaded ..."), which is checked.
  std::vector<std::string> LogLines(const char* file) const {
    std::ifstream in(folder_ / file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      lines.push_back(line);
    }
    if (lines.empty()) {
      ADD_FAILURE() << "no log " << file;
      return lines;
    }
    EXPECT_TRUE(std::regex_match(lines[0],
                                 std::regex(R"(Driver loaded \d\d-\d\d-\d{4} at \d\d:\d\d:\d\d)")))
        << lines[0];
    lines.erase(lines.begin());
    return lines;
  }

  // Waits (bounded) until the log holds `line`.
  bool WaitForLine(const char* file, const std::string& line) const {
    for (int i = 0; i < 300; ++i) {
      std::ifstream in(folder_ / file);
      std::string text;
      while (std::getline(in, text)) {
        if (text == line) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::filesystem::path folder_;

 private:
  std::filesystem::path previous_;
};

}  // namespace velmora::testing
