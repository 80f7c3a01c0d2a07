// Helpers shared by the tests: a clock that moves only when asked, scratch
// directories, and files in memory.
#pragma once

#include <string>

#include "common/clock.h"

namespace ofstats::testing {

// A clock that stands still until it is slept on; sleeping moves it on.
class FakeClock : public Clock {
 public:
  FakeClock(int month, int day, int year, double seconds)
      : month_(month), day_(day), year_(year), seconds_(seconds) {}
  ClockReading Read() override;
  void Sleep(double seconds) override;
  int Sleeps() const { return sleeps_; }
  double Seconds() const { return seconds_; }

 private:
  int month_, day_, year_;
  double seconds_;
  int sleeps_ = 0;
};

// A fresh, empty directory under the system's temporary folder, removed with
// everything in it when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names of the entries, sorted.
  std::string Listing() const;

 private:
  std::string path_;
};

}  // namespace ofstats::testing
