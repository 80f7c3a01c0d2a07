#include "run/command_line.h"

namespace ofstats {

std::string CommandText(const std::vector<std::string>& arguments) {
  std::string text;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text += ' ';
    text += arguments[i];
  }
  return text;
}

CommandWords SplitCommandText(const std::string& commandText) {
  size_t start = commandText.find_first_not_of(' ');
  std::string text = start == std::string::npos ? std::string() : commandText.substr(start);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  CommandWords words;
  size_t blank = text.find(' ');
  if (blank == std::string::npos) {
    words.FirstWord = text;
  } else {
    words.FirstWord = text.substr(0, blank);
    words.SecondWord = text.substr(blank + 1);
  }
  return words;
}

RunOptions OptionsFromWords(const CommandWords& words) {
  RunOptions options;
  options.Detailed = words.FirstWord == "DETAILED" || words.SecondWord == "DETAILED";
  options.Quiet = words.FirstWord == "QUIET" || words.SecondWord == "QUIET";
  return options;
}

}  // namespace ofstats
