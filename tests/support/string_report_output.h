// A report output that keeps the bytes in memory.
#pragma once

#include <string>
#include <string_view>

#include "files/directory.h"

namespace ofstats::testing {

class StringReportOutput : public ReportOutput {
 public:
  // With `committedText`, Commit copies the bytes there: the report "put in
  // place".
  explicit StringReportOutput(std::string* committedText = nullptr)
      : committedText_(committedText) {}
  void Write(std::string_view bytes) override { text += bytes; }
  void Commit() override {
    committed = true;
    if (committedText_ != nullptr) *committedText_ = text;
  }
  std::string text;
  bool committed = false;

 private:
  std::string* committedText_;
};

}  // namespace ofstats::testing
