#include "support/sole_output.h"

#include <string_view>

namespace ofstats::testing {

namespace {

class SoleOutput : public ReportOutput {
 public:
  SoleOutput(Directory& directory, const std::string& name, const OutputKind& kind)
      : set_(directory.StartOutputs()), output_(set_->Add(kind, name)) {}
  void Write(std::string_view bytes) override { output_.Write(bytes); }
  void Prepare() override { output_.Prepare(); }
  void Commit() override { set_->PutInPlaceTogether(); }

 private:
  std::unique_ptr<OutputSet> set_;
  ReportOutput& output_;
};

}  // namespace

std::unique_ptr<ReportOutput> StartSoleOutput(Directory& directory, const std::string& name,
                                              const OutputKind& kind) {
  return std::make_unique<SoleOutput>(directory, name, kind);
}

}  // namespace ofstats::testing
