#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ofstats {
namespace {

struct CommandCase {
  const char* label;
  std::string commandText;
  std::string firstWord;
  std::string secondWord;
  bool detailed;
  bool quiet;
};

TEST(CommandLineTest, SplitsTheCommandTextAndFindsTheKeywords) {
  const std::vector<CommandCase> cases = {
      {"empty text", "", "", "", false, false},
      {"blanks only", "   ", "", "", false, false},
      {"lower-case detailed", "detailed", "DETAILED", "", true, false},
      {"both keywords", "DETAILED QUIET", "DETAILED", "QUIET", true, true},
      {"both keywords, other order", "quiet detailed", "QUIET", "DETAILED", true, true},
      {"both keywords, mixed case", "qUiEt DeTaIlEd", "QUIET", "DETAILED", true, true},
      {"two blanks between", "DETAILED  QUIET", "DETAILED", " QUIET", true, false},
      {"two blanks between, other order", "quiet  detailed", "QUIET", " DETAILED", false, true},
      {"three words", "detailed quiet extra", "DETAILED", "QUIET EXTRA", true, false},
      {"other word, then detailed", "foo DETAILED", "FOO", "DETAILED", true, false},
      {"leading blanks", "   QUIET", "QUIET", "", false, true},
      {"one trailing blank", "QUIET ", "QUIET", "", false, true},
      {"trailing blank after second", "quiet detailed ", "QUIET", "DETAILED ", false, true},
      {"tab between", "DETAILED\tQUIET", "DETAILED\tQUIET", "", false, false},
      {"leading tab stays", "\tquiet", "\tQUIET", "", false, false},
      {"abbreviation", "DETAIL QUIETLY", "DETAIL", "QUIETLY", false, false},
      // Only a to z are raised; other bytes (here code page 437 letters) stay.
      {"bytes above 127 kept", "d\x82tailed \x84quiet", "D\x82TAILED", "\x84QUIET", false, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.label);
    CommandWords words = SplitCommandText(c.commandText);
    EXPECT_EQ(words.FirstWord, c.firstWord);
    EXPECT_EQ(words.SecondWord, c.secondWord);
    RunOptions options = OptionsFromWords(words);
    EXPECT_EQ(options.Detailed, c.detailed);
    EXPECT_EQ(options.Quiet, c.quiet);
  }
}

struct OptionCase {
  const char* label;
  std::vector<std::string> arguments;
  std::vector<std::string> words;
  std::string directory;
  std::string webPage;
  std::string data;
  std::string problem;
};

TEST(CommandLineTest, TakesTheOptionsOutOfTheArguments) {
  const std::vector<OptionCase> cases = {
      {"none", {}, {}, "", "", "", ""},
      {"keywords only", {"detailed", "quiet"}, {"detailed", "quiet"}, "", "", "", ""},
      {"options before the keywords",
       {"--directory", "/srv/orb", "--html", "page.html", "QUIET"},
       {"QUIET"},
       "/srv/orb",
       "page.html",
       "",
       ""},
      {"options after and between",
       {"detailed", "-C", "game", "quiet", "--json", "data.json"},
       {"detailed", "quiet"},
       "game",
       "",
       "data.json",
       ""},
      {"values after =",
       {"--html=a b.html", "--json=d.json", "--directory=x"},
       {},
       "x",
       "a b.html",
       "d.json",
       ""},
      {"-h and /? stand for --help", {"-h"}, {"--help"}, "", "", "", ""},
      {"/? with an option", {"--html", "p", "/?"}, {"--help"}, "", "p", "", ""},
      {"--help and --version stay words",
       {"--version", "quiet"},
       {"--version", "quiet"},
       "",
       "",
       "",
       ""},
      {"a word with one dash is a word", {"-x", "/x"}, {"-x", "/x"}, "", "", "", ""},
      {"unknown option", {"--hlep"}, {}, "", "", "", "Unknown option --hlep."},
      {"a lone --", {"quiet", "--"}, {"quiet"}, "", "", "", "Unknown option --."},
      {"an option in another case", {"--HTML", "p"}, {"p"}, "", "", "", "Unknown option --HTML."},
      {"an unknown --name=value",
       {"--color=never"},
       {},
       "",
       "",
       "",
       "Unknown option --color=never."},
      {"value missing at the end",
       {"quiet", "--html"},
       {"quiet"},
       "",
       "",
       "",
       "The option --html needs a value."},
      {"the next word is an option",
       {"--html", "--json", "d"},
       {},
       "",
       "",
       "d",
       "The option --html needs a value, and --json is none: a value that begins with \"-\" is "
       "given after \"=\" (--html=--json)."},
      {"a value that begins with a dash",
       {"--html", "-C", "games"},
       {},
       "games",
       "",
       "",
       "The option --html needs a value, and -C is none: a value that begins with \"-\" is given "
       "after \"=\" (--html=-C)."},
      {"the folder of -C begins with a dash",
       {"-C", "-x"},
       {"-x"},
       "",
       "",
       "",
       "The option --directory needs a value, and -x is none: a value that begins with \"-\" is "
       "given after \"=\" (--directory=-x)."},
      {"a lone dash is no value",
       {"--json", "-"},
       {"-"},
       "",
       "",
       "",
       "The option --json needs a value, and - is none: a value that begins with \"-\" is given "
       "after \"=\" (--json=-)."},
      {"a value that begins with a dash, after =",
       {"--html=-x.html", "--directory=-games", "--json=--d"},
       {},
       "-games",
       "-x.html",
       "--d",
       ""},
      {"-C=DIR",
       {"-C=/srv/orb", "quiet"},
       {"quiet"},
       "",
       "",
       "",
       "Unknown option -C=/srv/orb: -C takes its value as the next word (-C /srv/orb)."},
      {"-CDIR",
       {"-Cgames"},
       {},
       "",
       "",
       "",
       "Unknown option -Cgames: -C takes its value as the next word (-C games)."},
      {"-C=", {"-C="}, {}, "", "", "", "Unknown option -C=: -C takes its value as the next word."},
      {"-C with a folder after -C=",
       {"-C=a", "-C", "b"},
       {},
       "b",
       "",
       "",
       "Unknown option -C=a: -C takes its value as the next word (-C a)."},
      {"lower-case -c is a word", {"-cgames"}, {"-cgames"}, "", "", "", ""},
      {"empty value", {"--json="}, {}, "", "", "", "The option --json needs a value."},
      {"-C without its folder", {"-C"}, {}, "", "", "", "The option --directory needs a value."},
      {"given twice",
       {"-C", "a", "--directory", "b"},
       {},
       "a",
       "",
       "",
       "The option --directory is given twice."},
      {"the first problem is told", {"--x", "--y"}, {}, "", "", "", "Unknown option --x."},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.label);
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Words, c.words);
    EXPECT_EQ(line.Directory, c.directory);
    EXPECT_EQ(line.WebPage, c.webPage);
    EXPECT_EQ(line.Data, c.data);
    EXPECT_EQ(line.Problem, c.problem);
  }
}

TEST(CommandLineTest, TakesTheHistoryTheFeedAndTheNewsLikeTheOtherOutputs) {
  const CommandLine line = ParseCommandLine({"QUIET", "--history", "runs.json", "--feed=news.atom",
                                             "--news", "NEWS.TXT", "--news-ansi", "NEWS.ANS"});
  EXPECT_EQ(line.Words, std::vector<std::string>{"QUIET"});
  EXPECT_EQ(line.History, "runs.json");
  EXPECT_EQ(line.Feed, "news.atom");
  EXPECT_EQ(line.News, "NEWS.TXT");
  EXPECT_EQ(line.NewsAnsi, "NEWS.ANS");
  EXPECT_EQ(line.Problem, "");
  EXPECT_EQ(ParseCommandLine({"--feed"}).Problem, "The option --feed needs a value.");
  EXPECT_EQ(ParseCommandLine({"--news=a", "--news=b"}).Problem,
            "The option --news is given twice.");
  // --news-ansi is an option of its own, not --news with more after it.
  EXPECT_EQ(ParseCommandLine({"--news-ansi=a", "--news=b"}).NewsAnsi, "a");
  EXPECT_EQ(ParseCommandLine({"--news-ansi=a", "--news=b"}).News, "b");
  EXPECT_EQ(ParseCommandLine({"--news-ansi"}).Problem, "The option --news-ansi needs a value.");
  EXPECT_EQ(ParseCommandLine({"--news-ansi=a", "--news-ansi", "b"}).Problem,
            "The option --news-ansi is given twice.");
  EXPECT_EQ(ParseCommandLine({"--news-ansix=a"}).Problem, "Unknown option --news-ansix=a.");
  EXPECT_EQ(ParseCommandLine({"--history", "--html", "p"}).Problem,
            "The option --history needs a value, and --html is none: a value that begins with "
            "\"-\" is given after \"=\" (--history=--html).");
  // Each is an output, checked against the game's files and the others.
  std::vector<std::string> named;
  for (const RequestedOutput& output : RequestedOutputs(line)) {
    named.push_back(output.Option + " " + output.What + " " + output.File);
  }
  EXPECT_EQ(named, (std::vector<std::string>{"--history history runs.json", "--feed feed news.atom",
                                             "--news news bulletin NEWS.TXT",
                                             "--news-ansi colour bulletin NEWS.ANS"}));
}

TEST(CommandLineTest, CommandTextJoinsTheArgumentsWithOneBlank) {
  EXPECT_EQ(CommandText({}), "");
  EXPECT_EQ(CommandText({"detailed"}), "detailed");
  EXPECT_EQ(CommandText({"detailed", "quiet"}), "detailed quiet");
  EXPECT_EQ(CommandText({"a", "b", "c"}), "a b c");
  // A quoted argument keeps its own blanks; an empty one still adds its blank.
  EXPECT_EQ(CommandText({"DETAILED  QUIET"}), "DETAILED  QUIET");
  EXPECT_EQ(CommandText({"quiet", "", "detailed"}), "quiet  detailed");
  EXPECT_EQ(CommandText({"", "quiet"}), " quiet");
}

TEST(CommandLineTest, JoinedArgumentsGiveTheKeywordsOfOneTypedText) {
  RunOptions options = OptionsFromWords(SplitCommandText(CommandText({"Quiet", "Detailed"})));
  EXPECT_TRUE(options.Detailed);
  EXPECT_TRUE(options.Quiet);
  // An empty argument before the keywords becomes a leading blank, which is removed.
  options = OptionsFromWords(SplitCommandText(CommandText({"", "detailed"})));
  EXPECT_TRUE(options.Detailed);
  EXPECT_FALSE(options.Quiet);
}

}  // namespace
}  // namespace ofstats

namespace ofstats {
namespace {

TEST(CommandLineTest, TheOutputsAreEveryOutputOptionGivenInTheOrderOfTheOptions) {
  const CommandLine line =
      ParseCommandLine({"--json", "d.json", "-C", "games", "quiet", "--html=p.html"});
  const std::vector<RequestedOutput> outputs = RequestedOutputs(line);
  ASSERT_EQ(outputs.size(), 2u);
  EXPECT_EQ(outputs[0].Option, "--html");
  EXPECT_EQ(outputs[0].What, "web page");
  EXPECT_EQ(outputs[0].File, "p.html");
  EXPECT_EQ(outputs[1].Option, "--json");
  EXPECT_EQ(outputs[1].What, "data");
  EXPECT_EQ(outputs[1].File, "d.json");
  EXPECT_TRUE(RequestedOutputs(ParseCommandLine({"-C", "games", "detailed"})).empty());
}

}  // namespace
}  // namespace ofstats
