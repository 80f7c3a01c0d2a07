#include "support/whole_run.h"

#include "common/console.h"
#include "platform/disk_directory.h"
#include "run/run.h"
#include "support/fake_clock.h"
#include "support/string_sink.h"

namespace ofstats::testing {

namespace {

std::string gEnteredDirectory;

RunRecord RunOnBoard(Directory& directory, const std::vector<std::string>& arguments, Clock& clock,
                     ConsoleSink& output, const Board& board) {
  StringSink errors;
  Console console(output);
  RunEnvironment environment{console, errors, clock, directory};
  environment.GameDirectoryPath = [&board] { return board.Path; };
  environment.NewHistoryIdentity = [&board] { return board.Identity; };
  RunRecord record;
  gEnteredDirectory.clear();
  environment.EnterDirectory = [](const std::string& folder) {
    if (folder == "missing" || folder.starts_with("missing/")) {
      return std::string("No such file or directory");
    }
    gEnteredDirectory = folder;
    return std::string();
  };
  record.Status = RunOfStats(arguments, environment);
  record.Errors = errors.text;
  return record;
}

}  // namespace

const std::string& EnteredDirectory() { return gEnteredDirectory; }

RunRecord RunWhole(Directory& directory, const std::vector<std::string>& arguments, Clock& clock,
                   ConsoleSink& output) {
  return RunOnBoard(directory, arguments, clock, output, Board{});
}

RunRecord RunWholeOnBoard(Directory& directory, const std::vector<std::string>& arguments,
                          Clock& clock, const Board& board) {
  StringSink output(false);
  RunRecord record = RunOnBoard(directory, arguments, clock, output, board);
  record.Output = output.text;
  return record;
}

RunRecord RunWhole(Directory& directory, const std::vector<std::string>& arguments, Clock& clock,
                   bool smartTerminal) {
  StringSink output(smartTerminal);
  RunRecord record = RunWhole(directory, arguments, clock, output);
  record.Output = output.text;
  return record;
}

RunRecord RunWhole(Directory& directory, const std::vector<std::string>& arguments) {
  FakeClock clock(6, 15, 2026, 43200.5);
  return RunWhole(directory, arguments, clock);
}

RunRecord RunWholeOnDisk(const std::string& path, const std::vector<std::string>& arguments,
                         Clock& clock, bool smartTerminal) {
  DiskDirectory directory(path);
  return RunWhole(directory, arguments, clock, smartTerminal);
}

RunRecord RunWholeOnDisk(const std::string& path, const std::vector<std::string>& arguments) {
  DiskDirectory directory(path);
  return RunWhole(directory, arguments);
}

}  // namespace ofstats::testing
