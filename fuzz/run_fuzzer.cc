// Fuzzes a whole run. The input is cut at each byte 0x1E (the record
// separator) into up to five parts: the game files ORB01.DAT, ORB17.DAT and
// ORB50.DAT, the winners file WINNERS.ORB and a word put on the command line
// after QUIET. They are written, with ORB.EXE and an earlier report, into a
// scratch directory, and the run is made there with a clock that never waits.
//
// Whatever the input, the run either ends with status 0 and a complete report
// in place, or with status 1, one error message and the earlier report as it
// was, or (a word the command line refuses) with status 2, the usage on
// standard error and nothing touched; no temporary file is left behind and
// the console stays silent. The options that name a folder or a file to
// write (--directory, -C, --html, --json) are left out of the word: they
// would rightly reach outside the scratch directory. The
// same run without QUIET, its progress shown, must end the same way and write
// the same report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "run/run.h"
#include "support/whole_run.h"

namespace {

constexpr char kSeparator = '\x1E';
constexpr std::string_view kEarlierReport = "an earlier report\r\n";
const char* const kFileNames[] = {"ORB01.DAT", "ORB17.DAT", "ORB50.DAT", "WINNERS.ORB"};

[[noreturn]] void Finding(const std::string& what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what.c_str(), detail.c_str());
  std::abort();
}

// Whether `word` is (or begins) an option that names a folder or a file.
bool NamesAPlace(std::string_view word) {
  for (std::string_view option : {"--directory", "--html", "--json", "-C"}) {
    if (word.substr(0, option.size()) == option) return true;
  }
  return false;
}

struct Run {
  int Status;
  std::string Output;
  std::string Errors;
  std::string Report;
};

// Runs the program in the scratch directory and checks how the run ended.
Run RunAndCheck(const std::vector<std::string>& arguments, const std::string& listingBefore) {
  auto& scratch = ofstats::fuzzing::ProcessDirectory::Get();
  ofstats::fuzzing::SteppingClock clock;
  const ofstats::testing::RunRecord run =
      ofstats::testing::RunWholeOnDisk(scratch.Path(), arguments, clock);
  const int status = run.Status;

  if (scratch.Listing() != listingBefore) {
    Finding("the directory's entries changed:", listingBefore + "--\n" + scratch.Listing());
  }
  std::string report = scratch.ReadFile(ofstats::kReportName);
  if (status == 0) {
    if (!run.Errors.empty()) Finding("a complete run wrote an error:", run.Errors);
    const std::string closing = std::string(79, '\xCD') + "\r\n";
    if (report.size() < closing.size() ||
        report.compare(report.size() - closing.size(), closing.size(), closing) != 0) {
      Finding("the report does not end with its closing line", report.substr(0, 2000));
    }
  } else if (status == 1) {
    static const std::string kMark = "\xE2\x95\x90\xE2\x95\x90> Error: ";
    if (run.Errors.compare(0, kMark.size(), kMark) != 0 || run.Errors.back() != '\n' ||
        run.Errors.find('\n') != run.Errors.size() - 1) {
      Finding("the error stop did not write one message line:", run.Errors);
    }
    if (report != kEarlierReport) Finding("an error stop changed the earlier report", report);
  } else if (status == 2) {
    if (run.Errors.compare(0, 10, "of-stats: ") != 0) {
      Finding("a refused command line did not say why:", run.Errors);
    }
    if (!run.Output.empty()) Finding("a refused command line wrote to the console:", run.Output);
    if (report != kEarlierReport) Finding("a refused command line changed the report", report);
  } else {
    Finding("unexpected exit status", std::to_string(status));
  }
  return {status, run.Output, run.Errors, report};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (;;) {
    size_t cut = parts.size() < 4 ? input.find(kSeparator) : std::string_view::npos;
    parts.push_back(input.substr(0, cut));
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 1);
  }

  auto& scratch = ofstats::fuzzing::ProcessDirectory::Get();
  scratch.Clean();
  scratch.WriteFile("ORB.EXE", "");
  scratch.WriteFile(ofstats::kReportName, kEarlierReport);
  std::vector<std::string> arguments = {"QUIET"};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i < 4) {
      scratch.WriteFile(kFileNames[i], parts[i]);
    } else if (!NamesAPlace(parts[i])) {
      arguments.emplace_back(parts[i]);
    }
  }
  const std::string listingBefore = scratch.Listing();

  Run quiet = RunAndCheck(arguments, listingBefore);
  if (!quiet.Output.empty()) Finding("a quiet run wrote to the console:", quiet.Output);

  // Again, with the progress shown.
  arguments.front() = "SHOWN";
  scratch.WriteFile(ofstats::kReportName, kEarlierReport);
  Run shown = RunAndCheck(arguments, listingBefore);
  if (shown.Status != quiet.Status || shown.Errors != quiet.Errors) {
    Finding("a run with its progress shown ended otherwise than a quiet one:",
            quiet.Errors + "--\n" + shown.Errors);
  }
  if (shown.Report != quiet.Report) Finding("the progress changed the report", "");
  std::string word = arguments.size() > 1 ? arguments[1] : "";
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (shown.Status == 0 && word != "QUIET" &&
      shown.Output.find("Processing complete!") == std::string::npos) {
    Finding("a complete run did not say so:", shown.Output);
  }
  return 0;
}
