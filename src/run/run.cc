#include "run/run.h"

#include <exception>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "common/cp437.h"
#include "common/error_stop.h"
#include "common/progress.h"
#include "common/version.h"
#include "facts/run_facts.h"
#include "files/settled_reading.h"
#include "games/game_file_reader.h"
#include "history/history_file.h"
#include "history/run_history.h"
#include "history/run_news.h"
#include "publish/change_words.h"
#include "publish/news_ansi.h"
#include "publish/news_bulletin.h"
#include "publish/news_feed.h"
#include "publish/published_report.h"
#include "ranking/player_ranking.h"
#include "report/centered_cell.h"
#include "report/column_writer.h"
#include "report/download_notice.h"
#include "report/games_table.h"
#include "report/players_table.h"
#include "run/command_line.h"
#include "standings/game_standings.h"
#include "standings/player_roster.h"

namespace ofstats {

namespace {

constexpr std::string_view kUsage =
    "Usage: of-stats [OPTION]... [DETAILED] [QUIET]\n"
    "\n"
    "Run in an Orbis Feud game directory (the one holding ORB.EXE): reads the\n"
    "game files ORB01.DAT to ORB50.DAT and WINNERS.ORB and writes the report\n"
    "OF-STATS (code page 437, CR LF line ends) in that directory.\n"
    "\n"
    "  DETAILED             show real names in hidden games and list each\n"
    "                       player's games\n"
    "  QUIET                show nothing on the console and do not pace the\n"
    "                       progress\n"
    "  -C, --directory DIR  run in the game directory DIR instead of the\n"
    "                       current one\n"
    "  --html FILE          also write the report as a web page (HTML, UTF-8)\n"
    "  --json FILE          also write the report's data as JSON\n"
    "  --history FILE       keep what the runs saw in FILE, and tell what changed\n"
    "                       since the last run in the page and the data\n"
    "  --feed FILE          also write what changed as an Atom feed (needs\n"
    "                       --history)\n"
    "  --news FILE          also write what changed as a bulletin (code page 437,\n"
    "                       CR LF line ends; needs --history)\n"
    "  --news-ansi FILE     also write that bulletin in colour, as an ANSI\n"
    "                       bulletin with a SAUCE record (needs --history)\n"
    "  -h, /?, --help       show this text\n"
    "  --version            show the version\n"
    "\n"
    "Keywords may be given in any letter case and either order; options may\n"
    "stand before or after them, their value as the next word or after \"=\"\n"
    "(-C DIR: the next word only; a value that begins with \"-\": after \"=\").\n"
    "A relative FILE is taken from the game directory; its folder must exist.\n"
    "No FILE may be a file of the game (ORB.EXE, ORB01.DAT to ORB50.DAT,\n"
    "WINNERS.ORB, OF-STATS, OF-STATS.lock) or the file of another option.\n"
    "Every FILE is replaced only when the whole run succeeds, together with\n"
    "the report and the other files, in one step.\n"
    "Exit status: 0 when done (also outside a game directory), 1 on an error,\n"
    "2 when the command line is wrong.\n";

// Writes `text`, line by line, to the console.
void ShowLines(Console& console, std::string_view text) {
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    console.WriteLine(text.substr(0, end));
  }
}

void ShowBanner(Console& console) {
  const std::string indent(32, ' ');
  console.WriteLine(indent + box::kDoubleTopLeft + Repeat(box::kDouble, 10) + box::kDoubleTopRight);
  console.WriteLine(indent + box::kDoubleVertical + " OF-STATS " + box::kDoubleVertical);
  console.WriteLine(indent + box::kDoubleBottomLeft + Repeat(box::kDouble, 10) +
                    box::kDoubleBottomRight);
  console.WriteLine();
  auto rule = [](char left, char junction, char right) {
    return left + Repeat(box::kSingle, 25) + junction + Repeat(box::kSingle, 9) + junction +
           Repeat(box::kSingle, 10) + junction + Repeat(box::kSingle, 29) + right;
  };
  console.WriteLine(rule(box::kSingleTopLeft, box::kSingleDownDouble, box::kSingleTopRight));
  console.WriteLine("\xB3 Orbis Feud Status Table \xBA" +
                    CenteredCell("v" + std::string(kVersion), 9) +
                    "\xBA Freeware \xBA"
                    " by the OF-STATS authors     \xB3");
  console.WriteLine(rule(box::kSingleBottomLeft, box::kSingleUpDouble, box::kSingleBottomRight));
  console.WriteLine();
}

void ShowKeywordEcho(Console& console, const CommandWords& words) {
  console.WriteLine(std::string(kPhaseMark) + "Command-line parameter keywords recognized:  " +
                    words.FirstWord + " " + words.SecondWord);
  console.WriteLine();
}

void ShowGameDirectoryError(ConsoleSink& errors) {
  errors.Write(
      Cp437ToUtf8(std::string(kPhaseMark) +
                  "Error: The conspicuous absence of ORB.EXE in this subdiretory suggests") +
      "\n"
      "           that you are not currently logged to the Orbis Feud subdirectory.\n"
      "           Please rectify this situation and re-invoke OF-STATS.\n"
      "\n"
      "\n");
}

void ShowCompletion(Console& console) {
  if (console.Column() > 1) console.EndLine();  // a notice may have ended it
  console.EndLine();
  console.WriteLine(std::string(kPhaseMark) + "Processing complete!");
  console.WriteLine();
  console.WriteLine(box::kDoubleTopLeft + Repeat(box::kDouble, 77) + box::kDoubleTopRight);
  console.WriteLine(box::kDoubleVertical + (" " + DownloadNotice() + " ") + box::kDoubleVertical);
  console.WriteLine(box::kDoubleBottomLeft + Repeat(box::kDouble, 77) + box::kDoubleBottomRight);
}

// Derives every game's standings and folds its players into `roster`;
// returns what the standings decided, one entry for each of table.Games.
std::vector<GameStanding> DeriveAllStandings(GameTable& table, const RunOptions& options,
                                             PlayerRoster& roster) {
  std::vector<GameStanding> standings;
  standings.reserve(table.Games.size());
  for (const GameStateAndSlots& game : table.Games) {
    standings.push_back(
        DeriveStandings(game.StateCode, game.Slots, options, table.Rows[game.GameNumber]));
    RecordGame(game, options, roster);
  }
  return standings;
}

// The outputs a run writes, each added to the run's set: the report, and
// each output the command line asks for (null when it does not).
struct RunOutputs {
  ReportOutput& Report;
  ReportOutput* Page;
  ReportOutput* Data;
  ReportOutput* History;
  ReportOutput* Feed;
  ReportOutput* Bulletin;
  ReportOutput* ColourBulletin;

  // The outputs made of the run's facts: a run of the report alone
  // gathers none.
  bool NeedFacts() const { return Page != nullptr || Data != nullptr || History != nullptr; }
};

RunOutputs AddOutputs(OutputSet& outputs, const CommandLine& line) {
  auto output = [&outputs](const OutputKind& kind, const std::string& name) {
    return name.empty() ? nullptr : &outputs.Add(kind, name);
  };
  ReportOutput& report = outputs.Add(kReportOutput, kReportName);
  ReportOutput* page = output(kWebPageOutput, line.WebPage);
  ReportOutput* data = output(kDataOutput, line.Data);
  ReportOutput* history = output(kHistoryOutput, line.History);
  ReportOutput* feed = output(kFeedOutput, line.Feed);
  ReportOutput* bulletin = output(kNewsOutput, line.News);
  ReportOutput* colourBulletin = output(kColourNewsOutput, line.NewsAnsi);
  return {report, page, data, history, feed, bulletin, colourBulletin};
}

// The history advanced by this run: read (while its lock is held, so that
// no other run writes it meanwhile), claimed for this game directory,
// compared with the run's facts and written to its output.
struct KeptHistory {
  RunHistory History;
  RunStamp Stamp;
};

KeptHistory KeepHistory(const CommandLine& line, const RunFacts& facts, const ClockReading& now,
                        const RunOptions& options, RunEnvironment& environment, Progress& progress,
                        ReportOutput& output) {
  // The run's own file, which no game writes: read at once, never waited for.
  RunHistory before = ReadHistoryFile(environment.GameDirectory, line.History);
  ClaimHistory(before, environment.GameDirectoryPath(), environment.NewHistoryIdentity,
               line.History);
  RunStamp stamp{IsoTimeText(now)};
  const std::vector<Change> changes =
      before.Empty() ? std::vector<Change>{}
                     : ChangesSince(before.LastFacts, facts, ListedEarlier(before));
  if (!before.Empty() && ClockReadsEarlier(stamp.Time, before.Runs.back().Time)) {
    stamp.ClockBehind = true;
    progress.ShowNotice("Note: " + Utf8ToCp437(ClockBehindWords(before.Runs.back().Time)));
  }
  KeptHistory kept{AdvanceHistory(std::move(before), facts, stamp, changes, options), stamp};
  output.Write(HistoryText(kept.History));
  return kept;
}

// Writes the run's news to each news output asked for: the feed, the
// bulletin and the colour bulletin.
void WriteNews(const RunOutputs& outputs, const RunNews& news, const ClockReading& generated) {
  if (outputs.Feed != nullptr) outputs.Feed->Write(NewsFeed(news, generated));
  if (outputs.Bulletin != nullptr) outputs.Bulletin->Write(NewsBulletin(news, generated));
  if (outputs.ColourBulletin != nullptr) {
    outputs.ColourBulletin->Write(NewsAnsiBulletin(news, generated));
  }
}

// The pipeline: reads the games from `gameFiles` (the game directory's,
// read once settled), derives their standings and roster, writes the
// Games table, ranks the players and writes the Players table; gathers the
// run's facts from what those steps decided, keeps the history and writes
// the news (feed, bulletin, colour bulletin) when asked, then the page and
// the data; and puts every output in place. The report's lock is taken
// first, every file is written and made durable before any is put in place,
// all are put in place in one step, and an error stop leaves every earlier
// file as it was.
void ProduceReport(const RunOptions& options, const CommandLine& line, RunEnvironment& environment,
                   GameFiles& gameFiles, Progress& progress) {
  GameTable table = ReadAllGames(gameFiles, environment.SystemTime, progress);
  PlayerRoster roster;
  const std::vector<GameStanding> standings = DeriveAllStandings(table, options, roster);
  const std::unique_ptr<OutputSet> outputSet = environment.GameDirectory.StartOutputs();
  const RunOutputs outputs = AddOutputs(*outputSet, line);
  ColumnWriter writer(outputs.Report);
  const ClockReading generated = environment.SystemTime.Read();
  WriteGamesTable(table, generated, progress, writer);
  const PlayerTableOrder ranking = RankPlayers(
      roster, gameFiles, {.Search = &environment.WinnersSearch, .Parts = environment.WinnersParts},
      options, progress);
  WritePlayersTable(roster, ranking.RankOrder, writer);
  const RunFacts facts = outputs.NeedFacts()
                             ? GatherRunFacts(table, standings, roster, ranking.RankOrder)
                             : RunFacts{};
  ReportContents contents{table, roster, ranking.RankOrder, generated, facts};
  std::optional<KeptHistory> kept;
  std::optional<RunNews> news;
  if (outputs.History != nullptr) {
    kept = KeepHistory(line, facts, generated, options, environment, progress, *outputs.History);
    news.emplace(NewsOf(kept->History, kept->Stamp));
    contents.News = &*news;
    WriteNews(outputs, *news, generated);
  }
  if (outputs.Page != nullptr) outputs.Page->Write(WebPage(contents));
  if (outputs.Data != nullptr) outputs.Data->Write(ReportData(contents));
  outputSet->PutInPlaceTogether();
}

// The command line is wrong: what is wrong, then the usage, on standard
// error.
int RefuseCommandLine(RunEnvironment& environment, const std::string& problem) {
  try {
    environment.Errors.Write("of-stats: " + problem + "\n\n" + std::string(kUsage));
  } catch (const ErrorStop&) {
  }
  return 2;
}

// What is wrong with the outputs the command line asks for beyond what the
// directory refuses (files/output_names.h): news asked for without the
// history it comes from. Empty when nothing is.
std::string OutputProblem(const CommandLine& line) {
  if (line.History.empty()) {
    if (!line.Feed.empty()) return "The option --feed needs --history FILE.";
    if (!line.News.empty()) return "The option --news needs --history FILE.";
    if (!line.NewsAnsi.empty()) return "The option --news-ansi needs --history FILE.";
  }
  return {};
}

void ShowErrorStop(RunEnvironment& environment, const std::string& message) {
  try {
    if (environment.Output.Column() > 1) environment.Output.EndLine();
  } catch (const ErrorStop&) {
    // The console itself failed; the message still goes to standard error.
  }
  try {
    // The message is UTF-8 already: a path with é in it stays as it is.
    environment.Errors.Write(Cp437ToUtf8(std::string(kPhaseMark) + "Error: ") + message + "\n");
  } catch (const ErrorStop&) {
  }
}

}  // namespace

int RunOfStats(const std::vector<std::string>& arguments, RunEnvironment& environment) {
  const CommandLine line = ParseCommandLine(arguments);
  if (!line.Problem.empty()) return RefuseCommandLine(environment, line.Problem);
  const std::string outputProblem = OutputProblem(line);
  if (!outputProblem.empty()) return RefuseCommandLine(environment, outputProblem);
  const std::string commandText = CommandText(line.Words);
  try {
    if (commandText == "--help") {
      ShowLines(environment.Output, kUsage);
      return 0;
    }
    if (commandText == "--version") {
      environment.Output.WriteLine(kVersionText);
      return 0;
    }
    if (!line.Directory.empty()) {
      const std::string why = environment.EnterDirectory(line.Directory);
      if (!why.empty()) {
        throw ErrorStop("The directory " + line.Directory + " cannot be entered (" + why + ").");
      }
    }
    // No output may be a file of the game or another output, whatever it is
    // called: refused before anything is read.
    const std::string refused = environment.GameDirectory.RefusedOutput(RequestedOutputs(line));
    if (!refused.empty()) return RefuseCommandLine(environment, refused);
    environment.Output.Clear();
    const CommandWords words = SplitCommandText(commandText);
    const RunOptions options = OptionsFromWords(words);
    if (!options.Quiet) {
      ShowBanner(environment.Output);
      if (options.Detailed) ShowKeywordEcho(environment.Output, words);
    }
    Progress progress(environment.Output, environment.SystemTime, options.Quiet);
    SettlingDirectory gameFiles(environment.GameDirectory, environment.SystemTime, progress);
    // Only a missing ORB.EXE is the refusal; one that cannot be opened is
    // an error stop.
    if (!gameFiles.OpenForReading("ORB.EXE")) {
      ShowGameDirectoryError(environment.Errors);
      return 0;
    }
    ProduceReport(options, line, environment, gameFiles, progress);
    if (!options.Quiet) ShowCompletion(environment.Output);
    return 0;
  } catch (const ErrorStop& stop) {
    ShowErrorStop(environment, stop.what());
  } catch (const std::exception& failure) {
    ShowErrorStop(environment, std::string("The run failed (") + failure.what() + ").");
  }
  return 1;
}

}  // namespace ofstats
