#include "ranking/player_ranking.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "common/number_text.h"
#include "common/round_to_float.h"
#include "ranking/winners_file.h"
#include "standings/player_initials.h"

namespace ofstats {

namespace {

constexpr std::string_view kPhaseMessage = "Generating the PLAYERS table:  ";

float Average(float total, float divisor) {
  return RoundHalfUp(static_cast<double>(total) / static_cast<double>(divisor));
}

}  // namespace

std::string TotalsText(const PlayerRecord& player) {
  std::string text;
  text.reserve(38);
  text += "Totals:  ";
  text += TwoDigitText(player.NeedsGames);
  text += "(N)   ";
  text += TwoDigitText(player.ActiveGames);
  text += "(A)   ";
  text += TwoDigitText(player.WonGames);
  text += "(W)   ";
  text += TwoDigitText(player.EliminatedGames);
  text += "(E)";
  return text;
}

void PreparePlayer(size_t position, WinnersFile& winners, const RunOptions& options,
                   PlayerRoster& roster, PlayerTableOrder& lists) {
  PlayerRecord& player = roster.Player(position);
  player.Rank = winners.LookUpRank(player.Name);
  float divisor = player.AveragedGames == 0 ? 1 : player.AveragedGames;
  player.AverageArmies = Average(player.ArmiesTotal, divisor);
  player.AverageCountries = Average(player.CountriesTotal, divisor);
  player.AverageCommendations = Average(player.CommendationsTotal, divisor);
  if (!options.Detailed) player.GamesText = TotalsText(player);
  lists.RankKey[position - 1] = RoundToFloat(static_cast<double>(player.Rank) * 1000 +
                                             static_cast<double>(player.AverageArmies) +
                                             static_cast<double>(player.AverageCountries) * 1.5);
  lists.RankOrder[position - 1] = position;
}

void OrderPlayers(PlayerTableOrder& lists) {
  std::vector<float>& key = lists.RankKey;
  std::vector<size_t>& order = lists.RankOrder;
  const size_t count = key.size();
  const auto exchange = [&](size_t j, size_t k) {
    if (key[j] > key[k]) {
      std::swap(key[j], key[k]);
      std::swap(order[j], order[k]);
    }
  };
  if (std::any_of(key.begin(), key.end(), [](float each) { return std::isnan(each); })) {
    // A key that compares with nothing: every comparison is made.
    for (size_t j = 0; j < count; ++j) {
      for (size_t k = 0; k < count; ++k) exchange(j, k);
    }
    return;
  }
  // Keys that all compare: the same exchanges, without the comparisons that
  // cannot exchange. The pass of j = 0 leaves the least key at place 0. Each
  // later pass of j finds places 0 to j - 1 in descending order with the
  // least key last, and ends with the least key at place j: no key after j
  // is less than it, so those comparisons exchange nothing, and among the
  // places before j the first exchange is at the first key less than j's.
  for (size_t k = 1; k < count; ++k) exchange(0, k);
  for (size_t j = 1; j < count; ++j) {
    const float held = key[j];
    const auto first = std::partition_point(key.begin(), key.begin() + static_cast<ptrdiff_t>(j),
                                            [held](float placed) { return !(held > placed); });
    for (auto k = static_cast<size_t>(first - key.begin()); k < j; ++k) exchange(j, k);
  }
}

PlayerTableOrder RankPlayers(PlayerRoster& roster, GameFiles& directory,
                             const WinnersReading& reading, const RunOptions& options,
                             Progress& progress) {
  const size_t count = roster.Count();
  std::vector<std::string> names;
  names.reserve(count);
  for (size_t position = 1; position <= count; ++position)
    names.push_back(roster.Player(position).Name);
  WinnersFile winners(directory, std::move(names), reading);
  PlayerTableOrder lists;
  lists.RankKey.resize(count);
  lists.RankOrder.resize(count);
  if (count > 0) progress.StartAfterOpenLine(kPhaseMessage);
  for (size_t position = 1; position <= count; ++position) {
    progress.ShowPacedItem(PlayerInitials(roster.Player(position).Name));
    PreparePlayer(position, winners, options, roster, lists);
  }
  OrderPlayers(lists);
  return lists;
}

}  // namespace ofstats
