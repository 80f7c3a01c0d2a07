#include "support/memory_directory.h"

#include <iterator>
#include <vector>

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
  if (BeforeOpening) BeforeOpening(upperName);
  std::vector<std::string> names;
  names.reserve(Files.size());
  for (const auto& [name, bytes] : Files) names.push_back(name);
  const std::optional<size_t> chosen = ChooseEntry(names, upperName);
  if (!chosen) return nullptr;
  auto& [name, bytes] = *std::next(Files.begin(), static_cast<std::ptrdiff_t>(*chosen));
  ++Openings[name];
  auto file = std::make_unique<MemoryFile>(name, BorrowedBytes{bytes}, ReadPieces);
  if (Stamps) file->SetStamps([this, name = name] { return Stamps(name); });
  if (WhileReading) file->SetFirstRead([this, name = name] { WhileReading(name); });
  return file;
}

std::unique_ptr<ReportOutput> MemoryDirectory::CreateReport(const std::string&) {
  return std::make_unique<CommittingReport>(*this);
}

}  // namespace ofstats::testing
