#include "facts/run_facts_json.h"

#include <cmath>
#include <cstdint>

#include "common/number_text.h"
#include "common/text_value.h"

namespace ofstats {

namespace {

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

const char* ClassName(StateClass stateClass) {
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

namespace {

void WriteClass(JsonWriter& out, StateClass stateClass) {
  const char* name = ClassName(stateClass);
  name != nullptr ? out.Text(name) : out.Null();
}

void WriteOptionalNumber(JsonWriter& out, const std::optional<float>& value) {
  value ? out.Number(*value) : out.Null();
}

}  // namespace

void WriteJson(JsonWriter& out, const SlotFacts& slot) {
  out.BeginObject();
  out.Key("slot");
  out.Whole(slot.Slot);
  out.Key("name");
  out.OptionalText(slot.Name);
  out.Key("initials");
  out.OptionalText(slot.Initials);
  out.Key("vote");
  out.OptionalText(slot.Vote);
  out.Key("lastTurnDays");
  out.Number(slot.LastTurnDays);
  out.Key("armies");
  out.Number(slot.Armies);
  out.Key("countries");
  out.Number(slot.Countries);
  out.Key("commendations");
  out.Number(slot.Commendations);
  out.Key("status");
  out.Text(StatusName(slot.Status));
  out.Key("losing");
  out.Flag(slot.Losing);
  out.EndObject();
}

void WriteJson(JsonWriter& out, const LeaderFacts& leader) {
  if (leader.Slots.empty()) return out.Null();
  out.BeginObject();
  out.Key("team");
  out.Flag(leader.Team);
  out.Key("slots");
  out.BeginArray();
  for (int slot : leader.Slots) out.Whole(slot);
  out.EndArray();
  out.EndObject();
}

void WriteJsonMembers(JsonWriter& out, const GameFacts& game) {
  out.Key("number");
  out.Whole(game.Number);
  out.Key("kind");
  out.Text(game.Kind == GameKind::Team ? "team" : "normal");
  out.Key("visibility");
  out.Text(game.Visibility == GameVisibility::Hidden ? "hidden" : "known");
  out.Key("forts");
  out.OptionalWhole(game.Forts);
  out.Key("unlimitedForts");
  out.Flag(game.UnlimitedForts);
  out.Key("minimumPlayers");
  out.OptionalWhole(game.MinimumPlayers);
  out.Key("maximumPlayers");
  out.OptionalWhole(game.MaximumPlayers);
  out.Key("playersJoined");
  out.Number(game.PlayersJoined);
  out.Key("commandSetsIn");
  WriteOptionalNumber(out, game.CommandSetsIn);
  out.Key("class");
  WriteClass(out, game.Class);
  out.Key("slots");
  out.BeginArray();
  for (const SlotFacts& slot : game.Slots) WriteJson(out, slot);
  out.EndArray();
  out.Key("leader");
  WriteJson(out, game.Leader);
  out.Key("losingSlot");
  out.OptionalWhole(game.LosingSlot);
  out.Key("armyShare");
  WriteOptionalNumber(out, game.ArmyShare);
  out.Key("countryShare");
  WriteOptionalNumber(out, game.CountryShare);
}

void WriteJson(JsonWriter& out, const PlayerGameFacts& game) {
  out.BeginObject();
  out.Key("number");
  out.Whole(game.Number);
  out.Key("class");
  WriteClass(out, game.Class);
  out.Key("outcome");
  out.Text(OutcomeName(game.Outcome));
  out.EndObject();
}

void WriteJsonMembers(JsonWriter& out, const PlayerFacts& player) {
  out.Key("place");
  out.Whole(static_cast<int64_t>(player.Place));
  out.Key("name");
  out.Text(player.Name);
  out.Key("initials");
  out.Text(player.Initials);
  out.Key("lastTurnDays");
  out.Number(player.LastTurnDays);
  out.Key("averageArmies");
  out.Number(player.AverageArmies);
  out.Key("averageCountries");
  out.Number(player.AverageCountries);
  out.Key("averageCommendations");
  out.Number(player.AverageCommendations);
  out.Key("counts");
  out.BeginObject();
  out.Key("needs");
  out.Number(player.NeedsGames);
  out.Key("active");
  out.Number(player.ActiveGames);
  out.Key("won");
  out.Number(player.WonGames);
  out.Key("eliminated");
  out.Number(player.EliminatedGames);
  out.EndObject();
  out.Key("rank");
  out.Number(player.Rank);
  out.Key("games");
  out.BeginArray();
  for (const PlayerGameFacts& game : player.Games) WriteJson(out, game);
  out.EndArray();
}

}  // namespace ofstats
