#include "support/memory_directory.h"

#include <iterator>
#include <utility>
#include <vector>

#include "common/error_stop.h"
#include "files/same_ignoring_case.h"
#include "support/memory_file.h"

namespace ofstats::testing {

namespace {

// An output whose bytes reach the directory only when it is committed.
class CommittingReport : public ReportOutput {
 public:
  CommittingReport(MemoryDirectory& directory, std::string name)
      : directory_(directory), name_(std::move(name)) {
    directory_.Pending.insert(name_);
  }
  ~CommittingReport() override { directory_.Pending.erase(name_); }
  void Write(std::string_view bytes) override {
    FailAt("write");
    text_ += bytes;
  }
  void Prepare() override { FailAt("prepare"); }
  void Commit() override {
    FailAt("commit");
    directory_.Pending.erase(name_);
    if (name_ == "OF-STATS") {
      directory_.Report = text_;
      directory_.ReportCommitted = true;
    } else {
      directory_.Replaced[name_] = text_;
    }
  }

 private:
  void FailAt(const std::string& step) {
    if (directory_.FailingStep == step + " " + name_) {
      throw ErrorStop("The file " + name_ + " fails to " + step + ".");
    }
  }

  MemoryDirectory& directory_;
  std::string name_;
  std::string text_;
};

class MemoryOutputSet : public OutputSet {
 public:
  explicit MemoryOutputSet(MemoryDirectory& directory) : directory_(directory) {}
  ReportOutput& Add(const OutputKind&, const std::string& name) override {
    if (directory_.FailingStep == "create " + name) {
      throw ErrorStop("The file " + name + " fails to create.");
    }
    return *outputs_.emplace_back(std::make_unique<CommittingReport>(directory_, name));
  }
  void PutInPlaceTogether() override {
    for (const std::unique_ptr<ReportOutput>& output : outputs_) output->Prepare();
    const std::string report = directory_.Report;
    const bool committed = directory_.ReportCommitted;
    const std::map<std::string, std::string> replaced = directory_.Replaced;
    try {
      for (const std::unique_ptr<ReportOutput>& output : outputs_) output->Commit();
    } catch (const ErrorStop&) {
      directory_.Report = report;
      directory_.ReportCommitted = committed;
      directory_.Replaced = replaced;
      throw;
    }
  }

 private:
  MemoryDirectory& directory_;
  std::vector<std::unique_ptr<ReportOutput>> outputs_;
};

}  // namespace

std::unique_ptr<OutputSet> MemoryDirectory::StartOutputs() {
  return std::make_unique<MemoryOutputSet>(*this);
}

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

std::unique_ptr<InputFile> MemoryDirectory::OpenPathForReading(const std::string& path,
                                                               const std::string&) {
  const auto found = Files.find(path);
  if (found == Files.end()) return nullptr;
  ++Openings[path];
  return std::make_unique<MemoryFile>(path, BorrowedBytes{found->second}, ReadPieces);
}

}  // namespace ofstats::testing
