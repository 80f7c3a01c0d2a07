#include "facts/run_facts_json.h"

#include <cmath>
#include <cstdint>

#include "common/number_text.h"
#include "common/text_value.h"

namespace ofstats {

namespace {

template <typename T>
Json Optional(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json OptionalNumber(const std::optional<float>& value) {
  return value ? JsonNumber(*value) : Json(nullptr);
}

const char* OutcomeName(GameOutcome outcome) {
  switch (outcome) {
    case GameOutcome::Needs:
      return "needs";
    case GameOutcome::Active:
      return "active";
    case GameOutcome::Won:
      return "won";
    case GameOutcome::Eliminated:
      return "eliminated";
  }
  return "needs";
}

}  // namespace

const char* StatusName(SlotStatus status) {
  switch (status) {
    case SlotStatus::Joined:
      return "joined";
    case SlotStatus::Leading:
      return "leading";
    case SlotStatus::Losing:
      return "losing";
    case SlotStatus::Playing:
      return "playing";
    case SlotStatus::Won:
      return "won";
    case SlotStatus::Dead:
      return "dead";
  }
  return "playing";
}

Json JsonNumber(float value) {
  constexpr double kLargestExact = 9007199254740992.0;  // 2^53
  if (!std::isfinite(value)) return nullptr;
  const double wide = value;
  if (std::trunc(wide) == wide && std::fabs(wide) <= kLargestExact) {
    return static_cast<std::int64_t>(wide);
  }
  return TextValueDouble(NumberText(value));
}

Json ToJson(StateClass stateClass) {
  switch (stateClass) {
    case StateClass::NeedsPlayers:
      return "needs players";
    case StateClass::Active:
      return "active";
    case StateClass::Finished:
      return "finished";
    case StateClass::None:
      break;
  }
  return nullptr;
}

Json ToJson(const SlotFacts& slot) {
  Json out;
  out["slot"] = slot.Slot;
  out["name"] = Optional(slot.Name);
  out["initials"] = Optional(slot.Initials);
  out["vote"] = Optional(slot.Vote);
  out["lastTurnDays"] = JsonNumber(slot.LastTurnDays);
  out["armies"] = JsonNumber(slot.Armies);
  out["countries"] = JsonNumber(slot.Countries);
  out["commendations"] = JsonNumber(slot.Commendations);
  out["status"] = StatusName(slot.Status);
  out["losing"] = slot.Losing;
  return out;
}

Json ToJson(const LeaderFacts& leader) {
  if (leader.Slots.empty()) return nullptr;
  Json out;
  out["team"] = leader.Team;
  out["slots"] = leader.Slots;
  return out;
}

Json ToJson(const GameFacts& game) {
  Json out;
  out["number"] = game.Number;
  out["kind"] = game.Kind == GameKind::Team ? "team" : "normal";
  out["visibility"] = game.Visibility == GameVisibility::Hidden ? "hidden" : "known";
  out["forts"] = Optional(game.Forts);
  out["unlimitedForts"] = game.UnlimitedForts;
  out["minimumPlayers"] = Optional(game.MinimumPlayers);
  out["maximumPlayers"] = Optional(game.MaximumPlayers);
  out["playersJoined"] = JsonNumber(game.PlayersJoined);
  out["commandSetsIn"] = OptionalNumber(game.CommandSetsIn);
  out["class"] = ToJson(game.Class);
  out["slots"] = Json::array();
  for (const SlotFacts& slot : game.Slots) out["slots"].push_back(ToJson(slot));
  out["leader"] = ToJson(game.Leader);
  out["losingSlot"] = Optional(game.LosingSlot);
  out["armyShare"] = OptionalNumber(game.ArmyShare);
  out["countryShare"] = OptionalNumber(game.CountryShare);
  return out;
}

Json ToJson(const PlayerGameFacts& game) {
  Json out;
  out["number"] = game.Number;
  out["class"] = ToJson(game.Class);
  out["outcome"] = OutcomeName(game.Outcome);
  return out;
}

Json ToJson(const PlayerFacts& player) {
  Json out;
  out["place"] = player.Place;
  out["name"] = player.Name;
  out["initials"] = player.Initials;
  out["lastTurnDays"] = JsonNumber(player.LastTurnDays);
  out["averageArmies"] = JsonNumber(player.AverageArmies);
  out["averageCountries"] = JsonNumber(player.AverageCountries);
  out["averageCommendations"] = JsonNumber(player.AverageCommendations);
  Json counts;
  counts["needs"] = JsonNumber(player.NeedsGames);
  counts["active"] = JsonNumber(player.ActiveGames);
  counts["won"] = JsonNumber(player.WonGames);
  counts["eliminated"] = JsonNumber(player.EliminatedGames);
  out["counts"] = std::move(counts);
  out["rank"] = JsonNumber(player.Rank);
  out["games"] = Json::array();
  for (const PlayerGameFacts& game : player.Games) out["games"].push_back(ToJson(game));
  return out;
}

Json ToJson(const RunFacts& facts) {
  Json out;
  out["games"] = Json::array();
  for (const GameFacts& game : facts.Games) out["games"].push_back(ToJson(game));
  out["players"] = Json::array();
  for (const PlayerFacts& player : facts.Players) out["players"].push_back(ToJson(player));
  return out;
}

}  // namespace ofstats
