// Helpers shared by the fuzz targets: a clock that never sleeps and a
// scratch directory made once per process. The file in memory is the test
// support's MemoryFile (support/memory_file.h).
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "files/directory.h"

namespace ofstats::fuzzing {

// Stands at a fixed moment until it is slept on; sleeping moves it on at
// once, so no target ever waits.
class SteppingClock : public Clock {
 public:
  ClockReading Read() override { return MakeReading(6, 15, 2026, seconds_); }
  void Sleep(double seconds) override {
    if (seconds > 0) seconds_ += seconds;
    if (seconds_ >= 86000) seconds_ = 43200;  // stays on one day
    if (seconds > 0) steady_ += seconds;
  }
  int64_t UtcNanoseconds() override { return static_cast<int64_t>(steady_ * 1e9); }
  double SteadySeconds() override { return steady_; }

 private:
  double seconds_ = 43200.25;
  double steady_ = 0;
};

// A directory for the whole process, on a memory file system when there is
// one (the report is flushed to disk on every run), removed when the process
// exits normally.
class ProcessDirectory {
 public:
  static ProcessDirectory& Get() {
    static ProcessDirectory directory;
    return directory;
  }
  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  void WriteFile(const std::string& name, std::string_view bytes) const {
    FILE* file = std::fopen(PathOf(name).c_str(), "wb");
    if (file == nullptr) Abort("cannot create", name);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      Abort("cannot write", name);
    }
    if (std::fclose(file) != 0) Abort("cannot close", name);
  }

  std::string ReadFile(const std::string& name) const {
    std::string bytes;
    FILE* file = std::fopen(PathOf(name).c_str(), "rb");
    if (file == nullptr) return bytes;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
  }

  // The entry names, sorted and joined by line feeds.
  std::string Listing() const {
    std::string listing;
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path_.c_str())) {
      while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) listing += name + "\n";
    return listing;
  }

  // Removes every entry (the targets make plain files only).
  void Clean() const {
    if (DIR* dir = ::opendir(path_.c_str())) {
      while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") ::unlink(PathOf(name).c_str());
      }
      ::closedir(dir);
    }
  }

  [[noreturn]] static void Abort(const char* what, const std::string& name) {
    std::fprintf(stderr, "fuzz scratch directory: %s %s\n", what, name.c_str());
    std::abort();
  }

 private:
  // Made under $OF_STATS_FUZZ_SCRATCH when it is set (tools/fuzz sets it, so
  // that it can remove what a crashed target leaves).
  ProcessDirectory() {
    struct stat info {};
    const char* chosen = std::getenv("OF_STATS_FUZZ_SCRATCH");
    std::string base = chosen != nullptr && *chosen != '\0'                      ? chosen
                       : ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm"
                                                                                 : "/tmp";
    std::string pattern = base + "/of-stats-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) Abort("cannot make", pattern);
    path_ = pattern;
  }
  ~ProcessDirectory() {
    Clean();
    ::rmdir(path_.c_str());
  }
  std::string path_;
};

}  // namespace ofstats::fuzzing
