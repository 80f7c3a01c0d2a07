#include "support/memory_directory.h"

#include "common/same_ignoring_case.h"
#include "support/memory_file.h"

namespace ofstats::testing {

namespace {

// A report whose bytes reach the directory only when it is committed.
class CommittingReport : public ReportOutput {
 public:
  explicit CommittingReport(MemoryDirectory& directory) : directory_(directory) {}
  void Write(std::string_view bytes) override { text_ += bytes; }
  void Commit() override {
    directory_.Report = text_;
    directory_.ReportCommitted = true;
  }

 private:
  MemoryDirectory& directory_;
  std::string text_;
};

}  // namespace

std::unique_ptr<InputFile> MemoryDirectory::OpenForReading(const std::string& upperName) {
  auto found = Files.find(upperName);
  if (found == Files.end()) {
    for (found = Files.begin(); found != Files.end(); ++found) {
      if (SameIgnoringCase(found->first, upperName)) break;
    }
  }
  if (found == Files.end()) return nullptr;
  return std::make_unique<MemoryFile>(found->first, BorrowedBytes{found->second}, ReadPieces);
}

std::unique_ptr<ReportOutput> MemoryDirectory::CreateReport(const std::string&) {
  return std::make_unique<CommittingReport>(*this);
}

}  // namespace ofstats::testing
