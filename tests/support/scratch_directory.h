// A scratch directory on disk for tests that run the program's real files.
#pragma once

#include <string>
#include <vector>

namespace ofstats::testing {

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
  // Writes the file `name`, dated an hour back.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names of the entries, sorted, a line each.
  std::string Listing() const;
  // Listing() as it will be once the entries `added` are made beside those
  // there now.
  std::string ListingWith(const std::vector<std::string>& added) const;

 private:
  std::string path_;
};

}  // namespace ofstats::testing
