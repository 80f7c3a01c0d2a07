#include "facts/run_facts.h"

#include <algorithm>
#include <unordered_map>

#include "common/cp437.h"
#include "standings/player_initials.h"

namespace ofstats {

namespace {

// A digit of a state code as a number; absent for any other character.
std::optional<int> DigitValue(char c) {
  if (c < '0' || c > '9') return std::nullopt;
  return c - '0';
}

// The smallest and largest number of players a state code sets: "0" is 3
// and 3, a two-character code its two digits; other codes set none.
void SetPlayerLimits(const std::string& stateCode, GameFacts& game) {
  if (stateCode == "0") {
    game.MinimumPlayers = 3;
    game.MaximumPlayers = 3;
  } else if (stateCode.size() == 2) {
    game.MinimumPlayers = DigitValue(stateCode[0]);
    game.MaximumPlayers = DigitValue(stateCode[1]);
  }
}

// A share as the report shows it: a cell of blanks for 0.
std::optional<float> ShownShare(float percent) {
  if (percent == 0) return std::nullopt;
  return percent;
}

GameFacts GatherGame(const GameStateAndSlots& record, const GameRow& row,
                     const GameStanding& standing) {
  GameFacts game;
  game.Number = record.GameNumber;
  game.Kind = row.GameKind == "T" ? GameKind::Team : GameKind::Normal;
  game.Visibility = row.Visibility == "H" ? GameVisibility::Hidden : GameVisibility::Known;
  game.UnlimitedForts = row.FortsAllowed == "U";
  if (!game.UnlimitedForts) game.Forts = 1;
  SetPlayerLimits(record.StateCode, game);
  game.PlayersJoined = row.JoinedCount;
  if (standing.CommandSetsShown) game.CommandSetsIn = row.CommandSetsIn;
  game.Class = ClassOf(record.StateCode);
  game.Leader.Team = standing.TeamWon;
  game.Leader.Slots = standing.LeaderSlots;
  if (standing.LosingSlot != 0) game.LosingSlot = standing.LosingSlot;
  game.ArmyShare = ShownShare(row.ArmyPercent);
  game.CountryShare = ShownShare(row.CountryPercent);

  const bool starting = game.Class == StateClass::NeedsPlayers;
  for (int number = 1; number <= kSlotCount; ++number) {
    const GameSlot& slot = record.Slots[number];
    if (IsEmptySlot(slot)) continue;
    const SlotStanding& decided = standing.Slots[number];
    SlotFacts facts;
    facts.Slot = number;
    facts.Status = decided.Status;
    facts.Losing = decided.Losing;
    if (decided.NameShown) facts.Name = ShownText(slot.PlayerName);
    if (decided.InitialsShown) facts.Initials = ShownText(PlayerInitials(slot.PlayerName));
    if (starting) facts.Vote = ShownText(slot.Vote);
    facts.LastTurnDays = slot.DaysSinceTurn;
    facts.Armies = slot.Armies;
    facts.Countries = slot.Countries;
    facts.Commendations = slot.Commendations;
    game.Slots.push_back(std::move(facts));
  }
  return game;
}

}  // namespace

std::string ShownText(const std::string& cp437) {
  // Printable ASCII is shown as it is, as most names are.
  if (std::all_of(cp437.begin(), cp437.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    return cp437;
  }
  return Cp437ToUtf8(AsInReport(cp437));
}

RunFacts GatherRunFacts(const GameTable& table, const std::vector<GameStanding>& standings,
                        const PlayerRoster& roster, const std::vector<size_t>& rankOrder) {
  RunFacts facts;
  facts.Games.reserve(table.Games.size());
  // Whether a game's players may be listed by their games: not where the
  // standings labelled it.
  std::unordered_map<int, bool> listed;
  for (size_t index = 0; index < table.Games.size(); ++index) {
    const GameStateAndSlots& record = table.Games[index];
    facts.Games.push_back(GatherGame(record, table.Rows[record.GameNumber], standings[index]));
    listed.emplace(record.GameNumber, !standings[index].Labelled);
  }
  facts.Players.reserve(rankOrder.size());
  for (size_t position : rankOrder) {
    const PlayerRecord& record = roster.Player(position);
    PlayerFacts player;
    player.Place = facts.Players.size() + 1;
    player.Name = ShownText(record.Name);
    player.Initials = ShownText(PlayerInitials(record.Name));
    player.LastTurnDays = record.DaysSinceTurn;
    player.AverageArmies = record.AverageArmies;
    player.AverageCountries = record.AverageCountries;
    player.AverageCommendations = record.AverageCommendations;
    player.NeedsGames = record.NeedsGames;
    player.ActiveGames = record.ActiveGames;
    player.WonGames = record.WonGames;
    player.EliminatedGames = record.EliminatedGames;
    player.Rank = record.Rank;
    for (const PlayerAppearance& appearance : record.Appearances) {
      const auto found = listed.find(appearance.GameNumber);
      if (found != listed.end() && found->second)
        player.Games.push_back({appearance.GameNumber, appearance.Class, appearance.Outcome});
    }
    facts.Players.push_back(std::move(player));
  }
  return facts;
}

}  // namespace ofstats
