// The command line: its options, and the command text with its two keywords.
#pragma once

#include <string>
#include <vector>

#include "common/run_options.h"
#include "files/directory.h"

namespace ofstats {

// The arguments with the options taken out of them.
struct CommandLine {
  // The arguments that are no option, in their order; "-h" and "/?" stand
  // here as "--help".
  std::vector<std::string> Words;
  std::string Directory;  // --directory DIR, -C DIR: empty when not given
  std::string WebPage;    // --html FILE
  std::string Data;       // --json FILE
  std::string History;    // --history FILE
  std::string Feed;       // --feed FILE
  std::string News;       // --news FILE
  std::string NewsAnsi;   // --news-ansi FILE
  // Empty when the arguments are usable; otherwise what is wrong with them,
  // in one sentence naming the argument.
  std::string Problem;
};

// Takes the options out of the arguments, wherever they stand: each option
// is followed by its value, as the next argument or after "=" in the same
// one ("--html=page.html"); the short -C takes it as the next argument only.
// These are problems: a word that begins with "--" and is no option, an
// option without its value, a next argument that begins with "-" (such a
// value is given after "="), -C joined to its value ("-C=DIR", "-CDIR") and
// an option given twice.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The files the command line asks the run to write besides the report, in
// the order of the options: each option that names an output and was given.
std::vector<RequestedOutput> RequestedOutputs(const CommandLine& line);

struct CommandWords {
  std::string FirstWord;   // up to the first blank
  std::string SecondWord;  // everything after the first blank
};

// The command text the user typed: the arguments joined with one blank.
std::string CommandText(const std::vector<std::string>& arguments);

// Removes the leading blanks, raises a-z to upper case and splits the text
// once, at its first blank.
CommandWords SplitCommandText(const std::string& commandText);

// Detailed when either word is "DETAILED", Quiet when either is "QUIET".
RunOptions OptionsFromWords(const CommandWords& words);

}  // namespace ofstats
