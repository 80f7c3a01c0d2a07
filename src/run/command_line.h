// The command text and its two keywords.
#pragma once

#include <string>
#include <vector>

#include "common/run_options.h"

namespace ofstats {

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
