/*
 * Starts a program through the shell, reads its merged output until the pipe closes and only then
 * collects its exit status. A quoting helper keeps the blanks of a path from splitting it into
 * several arguments, and a scratch directory lives exactly as long as the object that owns it.
 */
#pragma once

// Running one of the command-line programs of the program folder, and a scratch folder.

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace velmora {

struct TRun {
  int Status = -1;
  std::string Out;  // stdout and stderr together
};

inline TRun RunProgram(const std::string& program, const std::string& arguments) {
  const std::string command =
      std::string(VELMORA_PROGRAM_DIR) + "/" + program + " " + arguments + " 2>&1";
  TRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.Out.append(buffer, got);
  }
  run.Status = WEXITSTATUS(pclose(pipe));
  return run;
}

inline std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-interchange-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable string.
    path_ = mkdtemp(pattern.data());
  }
  ~TScratchFolder() {
    // With an error code a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace velmora
