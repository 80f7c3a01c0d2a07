#include "history/run_facts.h"

#include <algorithm>
#include <unordered_map>

#include "calendar/player_initials.h"
#include "common/column_writer.h"
#include "common/cp437.h"
#include "standings/team_win.h"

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

bool Alive(const GameSlot& slot) { return slot.Armies > 0; }

bool IsLeader(const std::vector<int>& leaders, int number) {
  return std::find(leaders.begin(), leaders.end(), number) != leaders.end();
}

// The slot with the most armies, the first of equals; 0 when no slot holds
// any (as the standings choose the leader).
int LeaderSlot(const GameSlots& slots) {
  int leader = 0;
  float most = 0;
  for (int number = 1; number <= kSlotCount; ++number) {
    const GameSlot& slot = slots[number];
    if (!IsEmptySlot(slot) && slot.Armies > most) {
      leader = number;
      most = slot.Armies;
    }
  }
  return leader;
}

// The living slot outside the leader's slots with the fewest armies, the
// first of equals; 0 when there is none.
int LosingSlot(const GameSlots& slots, const std::vector<int>& leaders) {
  int losing = 0;
  for (int number = 1; number <= kSlotCount; ++number) {
    const GameSlot& slot = slots[number];
    if (IsLeader(leaders, number) || IsEmptySlot(slot) || !Alive(slot)) continue;
    if (losing == 0 || slot.Armies < slots[losing].Armies) losing = number;
  }
  return losing;
}

// The leader's team when the standings decided the game for a team: the
// team of the last slot holding the leader's name, as the team line shows.
std::vector<int> WinningTeam(const GameSlots& slots, int leader) {
  int team = 0;
  for (int number = 1; number <= kSlotCount; ++number) {
    if (slots[number].PlayerName == slots[leader].PlayerName) team = (number + 1) / 2;
  }
  std::vector<int> members;
  for (int number = 2 * team - 1; number <= 2 * team; ++number) {
    if (!IsEmptySlot(slots[number])) members.push_back(number);
  }
  return members;
}

SlotStatus StatusOf(StateClass stateClass, const GameSlot& slot, int number,
                    const std::vector<int>& leaders, int losing) {
  if (stateClass == StateClass::NeedsPlayers) return SlotStatus::Joined;
  if (!Alive(slot)) return SlotStatus::Dead;
  if (stateClass == StateClass::Finished) return SlotStatus::Won;
  if (IsLeader(leaders, number)) return SlotStatus::Leading;
  if (number == losing && stateClass == StateClass::Active) return SlotStatus::Losing;
  return SlotStatus::Playing;
}

std::optional<float> ShownShare(float percent) {
  if (percent == 0) return std::nullopt;
  return percent;
}

GameFacts GatherGame(const GameStateAndSlots& record, const GameRow& row,
                     const RunOptions& options) {
  GameFacts game;
  game.Number = record.GameNumber;
  game.Kind = row.GameKind == "T" ? GameKind::Team : GameKind::Normal;
  game.Visibility = row.Visibility == "H" ? GameVisibility::Hidden : GameVisibility::Known;
  game.UnlimitedForts = row.FortsAllowed == "U";
  if (!game.UnlimitedForts) game.Forts = 1;
  SetPlayerLimits(record.StateCode, game);
  game.PlayersJoined = row.JoinedCount;
  game.CommandSetsIn = row.CommandSetsIn;
  game.Class = ClassOf(record.StateCode);

  const GameSlots& slots = record.Slots;
  const bool starting = game.Class == StateClass::NeedsPlayers;
  const int leader = starting ? 0 : LeaderSlot(slots);
  if (leader != 0 && IsTeamWin(row)) {
    game.Leader.Team = true;
    game.Leader.Slots = WinningTeam(slots, leader);
  } else if (leader != 0) {
    game.Leader.Slots = {leader};
  }
  const int losing = LosingSlot(slots, game.Leader.Slots);
  game.ArmyShare = ShownShare(row.ArmyPercent);
  game.CountryShare = ShownShare(row.CountryPercent);

  // What the report shows of a hidden game's players: the leader's name
  // once its share is 99 or more, every dead player's initials, the
  // initials of a winning team.
  const bool hidden = game.Visibility == GameVisibility::Hidden && !options.Detailed;
  const bool leaderNamed = !game.Leader.Team && !(row.ArmyPercent < 99);
  for (int number = 1; number <= kSlotCount; ++number) {
    const GameSlot& slot = slots[number];
    if (IsEmptySlot(slot)) continue;
    SlotFacts facts;
    facts.Slot = number;
    facts.Status = StatusOf(game.Class, slot, number, game.Leader.Slots, losing);
    const bool inLeader = IsLeader(game.Leader.Slots, number);
    const bool named = !hidden || (inLeader && leaderNamed);
    if (named) facts.Name = ShownText(slot.PlayerName);
    if (named || facts.Status == SlotStatus::Dead || (inLeader && game.Leader.Team))
      facts.Initials = ShownText(PlayerInitials(slot.PlayerName));
    if (starting) facts.Vote = ShownText(slot.Vote);
    facts.LastTurnDays = slot.DaysSinceTurn;
    facts.Armies = slot.Armies;
    facts.Countries = slot.Countries;
    facts.Commendations = slot.Commendations;
    game.Slots.push_back(std::move(facts));
  }
  return game;
}

// The outcome of a slot's game as the roster counts it; absent in a game of
// no class, which the roster does not count.
std::optional<GameOutcome> OutcomeOf(StateClass stateClass, const GameSlot& slot) {
  switch (stateClass) {
    case StateClass::NeedsPlayers:
      return GameOutcome::Needs;
    case StateClass::Active:
      return Alive(slot) ? GameOutcome::Active : GameOutcome::Eliminated;
    case StateClass::Finished:
      return Alive(slot) ? GameOutcome::Won : GameOutcome::Eliminated;
    case StateClass::None:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::string ShownText(const std::string& cp437) { return Cp437ToUtf8(AsInReport(cp437)); }

RunFacts GatherRunFacts(const GameTable& table, const PlayerRoster& roster,
                        const std::vector<size_t>& rankOrder, const RunOptions& options) {
  RunFacts facts;
  std::unordered_map<std::string, std::vector<PlayerGameFacts>> gamesOf;
  for (const GameStateAndSlots& record : table.Games) {
    const GameRow& row = table.Rows[record.GameNumber];
    facts.Games.push_back(GatherGame(record, row, options));
    const StateClass stateClass = facts.Games.back().Class;
    const bool listed = row.Visibility != "H" || options.Detailed;
    for (int number = 1; number <= kSlotCount && listed; ++number) {
      const GameSlot& slot = record.Slots[number];
      if (IsEmptySlot(slot)) continue;
      const std::optional<GameOutcome> outcome = OutcomeOf(stateClass, slot);
      if (outcome) gamesOf[slot.PlayerName].push_back({record.GameNumber, stateClass, *outcome});
    }
  }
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
    const auto found = gamesOf.find(record.Name);
    if (found != gamesOf.end()) player.Games = found->second;
    facts.Players.push_back(std::move(player));
  }
  return facts;
}

}  // namespace ofstats
