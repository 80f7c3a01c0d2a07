#include "run/command_line.h"

#include <string_view>
#include <utility>

namespace ofstats {

namespace {

// An option that takes a value, and where the value goes.
struct ValueOption {
  std::string_view LongName;
  std::string_view ShortName;  // empty: none
  std::string CommandLine::*Value;
};

constexpr ValueOption kValueOptions[] = {
    {"--directory", "-C", &CommandLine::Directory},
    {"--html", "", &CommandLine::WebPage},
    {"--json", "", &CommandLine::Data},
    {"--history", "", &CommandLine::History},
    {"--feed", "", &CommandLine::Feed},
    {"--news", "", &CommandLine::News},
};

bool BeginsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  auto problem = [&line](std::string text) {
    if (line.Problem.empty()) line.Problem = std::move(text);
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "-h" || word == "/?") {
      line.Words.emplace_back("--help");
      continue;
    }
    const ValueOption* option = nullptr;
    std::string value;
    bool hasValue = false;
    for (const ValueOption& candidate : kValueOptions) {
      if (word == candidate.LongName ||
          (!candidate.ShortName.empty() && word == candidate.ShortName)) {
        option = &candidate;
        // A next word that is itself an option is no value.
        if (i + 1 < arguments.size() && !BeginsWith(arguments[i + 1], "--")) {
          value = arguments[++i];
          hasValue = true;
        }
        break;
      }
      if (BeginsWith(word, candidate.LongName) && word.size() > candidate.LongName.size() &&
          word[candidate.LongName.size()] == '=') {
        option = &candidate;
        value = word.substr(candidate.LongName.size() + 1);
        hasValue = true;
        break;
      }
    }
    if (option == nullptr) {
      if (BeginsWith(word, "--") && word != "--help" && word != "--version") {
        problem("Unknown option " + word + ".");
      } else {
        line.Words.push_back(word);
      }
      continue;
    }
    const std::string name(option->LongName);
    if (!hasValue || value.empty()) {
      problem("The option " + name + " needs a value.");
    } else if (!(line.*(option->Value)).empty()) {
      problem("The option " + name + " is given twice.");
    } else {
      line.*(option->Value) = value;
    }
  }
  return line;
}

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
