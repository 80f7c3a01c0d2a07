#include "games/game_file_reader.h"

#include <cmath>

#include "common/cp437.h"
#include "common/error_stop.h"
#include "common/line_reader.h"
#include "common/number_text.h"
#include "common/round_to_float.h"
#include "common/text_value.h"
#include "games/day_number.h"

namespace ofstats {

namespace {

constexpr size_t kGameFileLines = 123;
constexpr std::string_view kProgressMessage = "Processing ORBxx.DAT files:  ";
constexpr const char* kLineFeedHint =
    " Its lines end with line feeds alone; they must end with carriage return and line feed.";

// Reads the lines of one game file in order, numbering them for messages.
class GameFileLines {
 public:
  explicit GameFileLines(InputFile& file) : file_(file), reader_(file, kLongestGameFileLine) {}

  const std::string& Next() {
    line_.assign(NextView());
    return line_;
  }
  // The next line's text, valid until the next call.
  std::string_view NextView() {
    std::string_view line;
    bool read;
    try {
      read = reader_.NextView(line);
    } catch (const LineTooLong& tooLong) {
      std::string message = file_.Name() + ", line " + std::to_string(reader_.LinesRead() + 1) +
                            ": the line is longer than " + std::to_string(tooLong.Limit) +
                            " characters.";
      if (tooLong.HoldsLineFeed) message += kLineFeedHint;
      throw ErrorStop(message);
    } catch (const ErrorStop& failure) {
      throw ErrorStop(file_.Name() + ", line " + std::to_string(reader_.LinesRead() + 1) + ": " +
                      failure.what());
    }
    if (!read) {
      size_t held = reader_.LinesRead();
      std::string message = file_.Name() + ", line " + std::to_string(held + 1) +
                            ": the file ends after " + std::to_string(held) +
                            (held == 1 ? " line" : " lines") + "; a game file holds " +
                            std::to_string(kGameFileLines) + " lines.";
      if (reader_.SawOnlyLineFeeds()) message += kLineFeedHint;
      throw ErrorStop(message);
    }
    return line;
  }
  float NextValue() { return TextValue(NextView()); }
  size_t LineNumber() const { return reader_.LinesRead(); }
  const std::string& FileName() const { return file_.Name(); }

 private:
  InputFile& file_;
  LineReader reader_;
  std::string line_;
};

// A line's text as a message shows it, decoded from code page 437 (as the
// console shows it): long lines are cut.
std::string Quoted(const std::string& line) {
  constexpr size_t kShown = 40;
  if (line.size() <= kShown) return "\"" + Cp437ToUtf8(line) + "\"";
  return "\"" + Cp437ToUtf8(line.substr(0, kShown)) + "...\"";
}

bool NeedsPlayers(const std::string& stateCode) {
  return ClassOf(stateCode) == StateClass::NeedsPlayers;
}

void ReadSlot(GameFileLines& lines, Clock& clock, TodayDayNumberCache& todayCache,
              const std::string& stateCode, GameRow& row, GameSlot& slot) {
  slot.PlayerName.assign(lines.NextView());
  if (!IsEmptySlot(slot)) row.JoinedCount = RoundToFloat(row.JoinedCount + 1.0);

  std::string_view vote = lines.NextView();
  if (!IsEmptySlot(slot) && NeedsPlayers(stateCode)) {
    if (vote == "T")
      vote = "Y";
    else if (vote == "F")
      vote = "N";
    slot.Vote.assign(vote);
    if (row.WinningPlayer.find("Votes") == std::string::npos) row.WinningPlayer = "Votes: ";
    row.WinningPlayer += vote;
    row.WinningPlayer += ' ';
  }

  float lastTurn = lines.NextValue();
  float today = todayCache.Of(clock);
  slot.DaysSinceTurn =
      RoundToFloat(std::floor(static_cast<double>(today) - static_cast<double>(lastTurn) + 0.5));

  float first = lines.NextValue();
  float second = lines.NextValue();
  float third = lines.NextValue();
  slot.Commendations = RoundToFloat(static_cast<double>(first) + second + third);
}

void ReadCountry(GameFileLines& lines, int country, GameSlots& slots) {
  float armies = lines.NextValue();
  const std::string_view ownerLine = lines.NextView();
  float owner = std::nearbyint(TextValue(ownerLine));  // a half goes to the even number
  if (!(owner >= 0 && owner <= kSlotCount)) {
    throw ErrorStop(lines.FileName() + ", line " + std::to_string(lines.LineNumber()) +
                    ": the owner of country " + std::to_string(country) + " reads " +
                    Quoted(std::string(ownerLine)) + ", which is not a slot number from 0 to 6.");
  }
  int ownerSlot = static_cast<int>(owner);
  if (ownerSlot == 0) return;
  GameSlot& holder = slots[ownerSlot];
  holder.Armies = RoundToFloat(static_cast<double>(holder.Armies) + armies);
  holder.Countries = RoundToFloat(holder.Countries + 1.0);
}

}  // namespace

GameCode DecodeGameCode(const std::string& line) {
  GameCode code;
  // The code loses its forts and visibility parts in turn; what is left is
  // the state code.
  std::string rest = line;
  code.FortsAllowed = "1";
  if (rest.size() == 4) {
    rest = NumberText(RoundToFloat(static_cast<double>(TextValue(rest)) - 1000));
    code.FortsAllowed = "U";
  }
  code.Visibility = "K";
  if (TextValue(rest) > 100) {
    rest = NumberText(RoundToFloat(static_cast<double>(TextValue(rest)) - 100));
    code.Visibility = "H";
  }
  code.GameKind = (rest == "3" || rest == "4" || rest == "5") ? "T" : "N";
  code.MinMaxPlayers = "   ";
  if (rest == "0") code.MinMaxPlayers = "3/3";
  if (rest.size() == 2) code.MinMaxPlayers = std::string{rest[0], '/', rest[1]};
  code.StateCode = rest;
  return code;
}

std::string GameFileName(int gameNumber) {
  std::string digits = std::to_string(gameNumber);
  if (digits.size() < 2) digits = "0" + digits;
  return "ORB" + digits + ".DAT";
}

void ReadGameFile(InputFile& file, Clock& clock, GameRow& row, GameSlots& slots,
                  std::string& stateCode) {
  TodayDayNumberCache todayCache;
  ReadGameFile(file, clock, todayCache, row, slots, stateCode);
}

void ReadGameFile(InputFile& file, Clock& clock, TodayDayNumberCache& todayCache, GameRow& row,
                  GameSlots& slots, std::string& stateCode) {
  GameFileLines lines(file);
  GameCode code = DecodeGameCode(lines.Next());
  row.FortsAllowed = code.FortsAllowed;
  row.Visibility = code.Visibility;
  row.GameKind = code.GameKind;
  row.MinMaxPlayers = code.MinMaxPlayers;
  stateCode = code.StateCode;
  lines.NextView();  // line 2 is not used

  for (int slotNumber = 1; slotNumber <= kSlotCount; ++slotNumber)
    ReadSlot(lines, clock, todayCache, stateCode, row, slots[slotNumber]);
  row.CommandSetsIn = lines.NextValue();
  for (int country = 1; country <= kCountryCount; ++country) ReadCountry(lines, country, slots);
}

GameTable ReadAllGames(GameFiles& directory, Clock& clock, Progress& progress) {
  GameTable table;
  // Room for every game at once, so that the games read are never moved.
  table.Games.reserve(kGameCount);
  TodayDayNumberCache todayCache;
  progress.Start(kProgressMessage);
  for (int gameNumber = 1; gameNumber <= kGameCount; ++gameNumber) {
    GameStateAndSlots game;
    GameRow row;
    bool shown = false;
    const bool found = directory.ReadFile(GameFileName(gameNumber), [&](InputFile& file) {
      if (!shown) progress.ShowItem(std::to_string(gameNumber));
      shown = true;
      // A file read again (it was changing) starts afresh.
      game = GameStateAndSlots{gameNumber, {}, {}};
      row = GameRow{};
      ReadGameFile(file, clock, todayCache, row, game.Slots, game.StateCode);
    });
    if (!found) continue;
    table.Rows[gameNumber] = std::move(row);
    table.Games.push_back(std::move(game));
  }
  return table;
}

}  // namespace ofstats
