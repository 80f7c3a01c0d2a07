#include "standings/player_roster.h"

#include "common/number_text.h"
#include "common/round_to_float.h"

namespace ofstats {

namespace {

constexpr size_t kGamesTextWidth = 38;

float PlusOne(float count) { return RoundToFloat(static_cast<double>(count) + 1); }
float Plus(float total, float value) {
  return RoundToFloat(static_cast<double>(total) + static_cast<double>(value));
}

void AppendGame(PlayerRecord& player, int gameNumber, StateClass stateClass, GameOutcome outcome,
                const RunOptions& options) {
  player.Appearances.push_back({gameNumber, stateClass, outcome});
  static constexpr const char* kMarkers[] = {"(N) ", "(A) ", "(W) ", "(E) "};
  const char* marker = kMarkers[static_cast<int>(outcome)];
  if (options.Detailed) {
    player.GamesText += TwoDigitText(static_cast<float>(gameNumber));
    player.GamesText += marker;
  }
}

}  // namespace

PlayerRoster::PlayerRoster() {
  constexpr size_t kMostPlayers = size_t{kGameCount} * kSlotCount;
  players_.reserve(kMostPlayers);
  index_.reserve(kMostPlayers);
}

PlayerRecord& PlayerRoster::FindOrAdd(const std::string& name, float daysSinceTurn) {
  auto found = index_.find(name);
  if (found != index_.end()) return players_[found->second];
  players_.emplace_back();
  players_.back().Name = name;
  players_.back().DaysSinceTurn = daysSinceTurn;
  index_.emplace(name, players_.size() - 1);
  return players_.back();
}

void RecordAppearance(int gameNumber, const std::string& stateCode, const GameSlot& slot,
                      const RunOptions& options, PlayerRoster& roster) {
  PlayerRecord& player = roster.FindOrAdd(slot.PlayerName, slot.DaysSinceTurn);
  const StateClass stateClass = ClassOf(stateCode);
  switch (stateClass) {
    case StateClass::NeedsPlayers:
      player.NeedsGames = PlusOne(player.NeedsGames);
      AppendGame(player, gameNumber, stateClass, GameOutcome::Needs, options);
      break;
    case StateClass::Active:
      if (player.DaysSinceTurn > slot.DaysSinceTurn) player.DaysSinceTurn = slot.DaysSinceTurn;
      if (slot.Armies > 0) {
        player.ActiveGames = PlusOne(player.ActiveGames);
        player.AveragedGames = PlusOne(player.AveragedGames);
        player.ArmiesTotal = Plus(player.ArmiesTotal, slot.Armies);
        player.CountriesTotal = Plus(player.CountriesTotal, slot.Countries);
        player.CommendationsTotal = Plus(player.CommendationsTotal, slot.Commendations);
        AppendGame(player, gameNumber, stateClass, GameOutcome::Active, options);
      } else {
        player.EliminatedGames = PlusOne(player.EliminatedGames);
        AppendGame(player, gameNumber, stateClass, GameOutcome::Eliminated, options);
      }
      break;
    case StateClass::Finished:
      if (slot.Armies > 0) {
        player.WonGames = PlusOne(player.WonGames);
        AppendGame(player, gameNumber, stateClass, GameOutcome::Won, options);
      } else {
        player.EliminatedGames = PlusOne(player.EliminatedGames);
        AppendGame(player, gameNumber, stateClass, GameOutcome::Eliminated, options);
      }
      break;
    case StateClass::None:
      break;
  }
  if (player.GamesText.size() > kGamesTextWidth) player.GamesText.resize(kGamesTextWidth);
}

void RecordGame(const GameStateAndSlots& game, const RunOptions& options, PlayerRoster& roster) {
  for (int slotNumber = 1; slotNumber <= kSlotCount; ++slotNumber) {
    const GameSlot& slot = game.Slots[slotNumber];
    if (!IsEmptySlot(slot))
      RecordAppearance(game.GameNumber, game.StateCode, slot, options, roster);
  }
}

}  // namespace ofstats
