// The command line: its options, and the command text with its two keywords.
#pragma once

#include <string>
#include <vector>

#include "common/run_options.h"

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
  // Empty when the arguments are usable; otherwise what is wrong with them,
  // in one sentence naming the argument.
  std::string Problem;
};

// Takes the options out of the arguments, wherever they stand: each option
// is followed by its value, as the next argument or after "=" in the same
// one ("--html=page.html"). A word that begins with "--" and is no option,
// an option without its value and an option given twice are problems.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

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
