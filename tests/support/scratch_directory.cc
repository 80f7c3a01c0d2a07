#include "support/scratch_directory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace ofstats::testing {

namespace {

// A name no other directory under the temporary folder has: a random part,
// drawn once per process, and a count. create_directory tells whether the
// name was free, so a name taken by someone else is passed over.
std::string NextName() {
  static const unsigned long long kProcessPart = [] {
    std::random_device device;
    return (static_cast<unsigned long long>(device()) << 32) ^ device();
  }();
  static std::atomic<unsigned long long> count{0};
  std::ostringstream name;
  name << "of-stats-test-" << std::hex << kProcessPart << "-" << count++;
  return name.str();
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = temporary / NextName();
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
    if (error)
      throw std::runtime_error("cannot make " + candidate.string() + ": " + error.message());
  }
  throw std::runtime_error("no free name for a scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Entries made read-only by a test are made writable again so they go too.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::WriteFile(const std::string& name, const std::string& bytes) const {
  {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + name);
  }
  // Dated an hour back, as files stand that the game wrote long ago: a run
  // waits for a file written within the last seconds.
  namespace fs = std::filesystem;
  std::error_code failed;
  fs::last_write_time(PathOf(name), fs::file_time_type::clock::now() - std::chrono::hours(1),
                      failed);
  if (failed) throw std::runtime_error("cannot date " + name);
}

std::string ScratchDirectory::ReadFile(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ScratchDirectory::Exists(const std::string& name) const {
  // The entry itself: a symbolic link counts even when it leads nowhere.
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(PathOf(name), ignored));
}

std::string ScratchDirectory::Listing() const { return ListingWith({}); }

std::string ScratchDirectory::ListingWith(const std::vector<std::string>& added) const {
  std::vector<std::string> names = added;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const auto& name : names) listing += name + "\n";
  return listing;
}

}  // namespace ofstats::testing
