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
  // For an option that names a file the run writes: what the file holds,
  // as messages name it; empty for any other.
  std::string_view Output;
};

// Every option that takes a value. An output added here is checked against
// the game's files and the other outputs with nothing else to add.
constexpr ValueOption kValueOptions[] = {
    {"--directory", "-C", &CommandLine::Directory, ""},
    {"--html", "", &CommandLine::WebPage, "web page"},
    {"--json", "", &CommandLine::Data, "data"},
    {"--history", "", &CommandLine::History, "history"},
    {"--feed", "", &CommandLine::Feed, "feed"},
    {"--news", "", &CommandLine::News, "news bulletin"},
    {"--news-ansi", "", &CommandLine::NewsAnsi, "colour bulletin"},
};

bool BeginsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// What the word `word` is, as the options see it.
struct OptionWord {
  const ValueOption* Option = nullptr;  // null: no option of the table
  bool Joined = false;                  // "--html=page.html": the value follows "="
  bool ShortJoined = false;             // "-C=DIR", "-CDIR": a short name joined to more
};

OptionWord OptionOf(std::string_view word) {
  for (const ValueOption& option : kValueOptions) {
    if (word == option.LongName || (!option.ShortName.empty() && word == option.ShortName)) {
      return {&option, false, false};
    }
    if (BeginsWith(word, option.LongName) && word.size() > option.LongName.size() &&
        word[option.LongName.size()] == '=') {
      return {&option, true, false};
    }
    if (!option.ShortName.empty() && BeginsWith(word, option.ShortName)) {
      return {&option, false, true};
    }
  }
  return {};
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
    const OptionWord found = OptionOf(word);
    if (found.Option == nullptr) {
      if (BeginsWith(word, "--") && word != "--help" && word != "--version") {
        problem("Unknown option " + word + ".");
      } else {
        line.Words.push_back(word);
      }
      continue;
    }
    const ValueOption& option = *found.Option;
    const std::string name(option.LongName);
    if (found.ShortJoined) {
      const std::string shortName(option.ShortName);
      const std::string value = word.substr(shortName.size() + (word[shortName.size()] == '='));
      problem("Unknown option " + word + ": " + shortName + " takes its value as the next word" +
              (value.empty() ? std::string() : " (" + shortName + " " + value + ")") + ".");
      continue;
    }
    std::string value;
    if (found.Joined) {
      value = word.substr(name.size() + 1);
    } else if (i + 1 < arguments.size()) {
      // A next word that begins with "-" is no value: most likely the value
      // was left out and the word is the next option.
      if (BeginsWith(arguments[i + 1], "-")) {
        problem("The option " + name + " needs a value, and " + arguments[i + 1] +
                " is none: a value that begins with \"-\" is given after \"=\" (" + name + "=" +
                arguments[i + 1] + ").");
        continue;
      }
      value = arguments[++i];
    }
    if (value.empty()) {
      problem("The option " + name + " needs a value.");
    } else if (!(line.*(option.Value)).empty()) {
      problem("The option " + name + " is given twice.");
    } else {
      line.*(option.Value) = value;
    }
  }
  return line;
}

std::vector<RequestedOutput> RequestedOutputs(const CommandLine& line) {
  std::vector<RequestedOutput> outputs;
  for (const ValueOption& option : kValueOptions) {
    const std::string& file = line.*(option.Value);
    if (option.Output.empty() || file.empty()) continue;
    outputs.push_back({std::string(option.LongName), std::string(option.Output), file});
  }
  return outputs;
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
