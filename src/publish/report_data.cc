// The report's data as JSON.
#include <cmath>
#include <string_view>

#include "common/cp437.h"
#include "common/number_text.h"
#include "common/version.h"
#include "publish/published_report.h"
#include "report/games_table.h"
#include "report/players_table.h"

namespace ofstats {

namespace {

// A JSON string of code page 437 text: its letters in UTF-8, quotes and
// backslashes escaped, control bytes as \u00XX.
std::string JsonString(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : Cp437LettersToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A number as JSON writes it; a value that is no finite number (a game
// file may hold one) is null.
std::string JsonNumber(float value) { return std::isfinite(value) ? NumberText(value) : "null"; }

// The text after `prefix` when `text` begins with it, as a JSON string;
// otherwise null.
std::string TextAfter(const std::string& text, std::string_view prefix) {
  if (text.compare(0, prefix.size(), prefix) != 0) return "null";
  return JsonString(std::string_view(text).substr(prefix.size()));
}

std::string ClassName(StateClass stateClass) {
  switch (stateClass) {
    case StateClass::NeedsPlayers:
      return "\"needs players\"";
    case StateClass::Active:
      return "\"active\"";
    case StateClass::Finished:
      return "\"finished\"";
    case StateClass::None:
      break;
  }
  return "null";
}

// The smallest and largest number of players, "2/6", as two numbers; null
// and null when the game does not set them.
void AppendPlayerLimits(std::string& out, const std::string& minMax) {
  const bool digits = minMax.size() == 3 && minMax[0] >= '0' && minMax[0] <= '9' &&
                      minMax[1] == '/' && minMax[2] >= '0' && minMax[2] <= '9';
  out += "\"minimumPlayers\": ";
  out += digits ? std::string(1, minMax[0]) : "null";
  out += ", \"maximumPlayers\": ";
  out += digits ? std::string(1, minMax[2]) : "null";
}

// The votes of a game that needs players ("Votes: Y N Y") as a list.
std::string VoteList(const GameRow& row, StateClass stateClass) {
  constexpr std::string_view kVotes = "Votes: ";
  if (stateClass != StateClass::NeedsPlayers ||
      row.WinningPlayer.compare(0, kVotes.size(), kVotes) != 0) {
    return "null";
  }
  std::string list = "[";
  const std::string_view votes = std::string_view(row.WinningPlayer).substr(kVotes.size());
  size_t start = 0;
  while (start < votes.size()) {
    size_t end = votes.find(' ', start);
    if (end == std::string_view::npos) end = votes.size();
    if (end > start) {
      if (list.size() > 1) list += ", ";
      list += JsonString(votes.substr(start, end - start));
    }
    start = end + 1;
  }
  return list + "]";
}

void AppendGame(std::string& out, const GameStateAndSlots& game, const GameRow& row) {
  const StateClass stateClass = ClassOf(game.StateCode);
  const std::vector<std::string> cells = GameRowCells(game.GameNumber, row);
  out += "    {\"number\": " + std::to_string(game.GameNumber);
  out += ", \"kind\": ";
  out += row.GameKind == "T" ? "\"team\"" : "\"normal\"";
  out += ", \"visibility\": ";
  out += row.Visibility == "H" ? "\"hidden\"" : "\"known\"";
  out += ", \"forts\": ";
  out += row.FortsAllowed == "1" ? "1" : "\"unlimited\"";
  out += ",\n     ";
  AppendPlayerLimits(out, row.MinMaxPlayers);
  out += ", \"playersJoined\": " + JsonNumber(row.JoinedCount);
  out += ", \"commandSetsIn\": " + JsonNumber(row.CommandSetsIn);
  out += ",\n     \"class\": " + ClassName(stateClass);
  out += ", \"votes\": " + VoteList(row, stateClass);
  out += ", \"leader\": ";
  out += VoteList(row, stateClass) == "null" && !row.WinningPlayer.empty()
             ? JsonString(row.WinningPlayer)
             : "null";
  out += ",\n     \"armyShare\": " + JsonNumber(row.ArmyPercent);
  out += ", \"countryShare\": " + JsonNumber(row.CountryPercent);
  out += ", \"joined\": " + TextAfter(row.StatusText, "Joined: ");
  out += ", \"losing\": " + TextAfter(row.StatusText, "Losing: ");
  out += ", \"dead\": " + TextAfter(row.StatusText, "Dead: ");
  out += ",\n     \"cells\": [";
  for (size_t i = 0; i < cells.size(); ++i) out += (i > 0 ? ", " : "") + JsonString(cells[i]);
  out += "]}";
}

void AppendPlayer(std::string& out, const PlayerRecord& player, size_t place) {
  out += "    {\"place\": " + std::to_string(place) + ", \"name\": " + JsonString(player.Name);
  out += ", \"lastTurnDays\": " + JsonNumber(player.DaysSinceTurn);
  out += ",\n     \"averageArmies\": " + JsonNumber(player.AverageArmies);
  out += ", \"averageCountries\": " + JsonNumber(player.AverageCountries);
  out += ", \"averageCommendations\": " + JsonNumber(player.AverageCommendations);
  out += ",\n     \"games\": {\"needs\": " + JsonNumber(player.NeedsGames);
  out += ", \"active\": " + JsonNumber(player.ActiveGames);
  out += ", \"won\": " + JsonNumber(player.WonGames);
  out += ", \"eliminated\": " + JsonNumber(player.EliminatedGames) + "}";
  out += ", \"gamesText\": " + JsonString(player.GamesText);
  out += ", \"rank\": " + JsonNumber(player.Rank);
  const std::vector<std::string> cells = PlayerRowCells(player);
  out += ",\n     \"cells\": [";
  for (size_t i = 0; i < cells.size(); ++i) out += (i > 0 ? ", " : "") + JsonString(cells[i]);
  out += "]}";
}

}  // namespace

std::string ReportData(const ReportContents& contents) {
  std::string out = "{\n  \"version\": " + JsonString(kVersion) +
                    ",\n  \"generated\": " + JsonString(IsoTimeText(contents.Generated)) +
                    ",\n  \"games\": [";
  bool first = true;
  for (const GameStateAndSlots& game : contents.Games.Games) {
    out += first ? "\n" : ",\n";
    first = false;
    AppendGame(out, game, contents.Games.Rows[game.GameNumber]);
  }
  out += first ? "],\n  \"players\": [" : "\n  ],\n  \"players\": [";
  first = true;
  size_t place = 0;
  for (size_t position : contents.RankOrder) {
    out += first ? "\n" : ",\n";
    first = false;
    AppendPlayer(out, contents.Roster.Player(position), ++place);
  }
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace ofstats
