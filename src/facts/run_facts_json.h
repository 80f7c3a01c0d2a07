// The JSON form of a run's facts, as the data publishes them and the
// history keeps them. Members keep the order written here; every field has
// one JSON type and is null where there is nothing. doc/of-stats.schema.json
// describes each one.
#pragma once

#include <nlohmann/json.hpp>

#include "facts/json_writer.h"
#include "facts/run_facts.h"

namespace ofstats {

using Json = nlohmann::ordered_json;

// A number of the records as JSON: a whole value of at most 2^53 in size as
// an integer, any other finite value as the double nearest its NumberText
// (so that every target writes the same digits), no finite value as null.
Json JsonNumber(float value);

// The status's word in the JSON: "joined", "leading", "losing", "playing",
// "won" or "dead".
const char* StatusName(SlotStatus status);

// "needs players", "active", "finished", or null for a state in no class.
const char* ClassName(StateClass stateClass);

// Each of the following writes its JSON into `out`, in the members' order
// given.

// {"slot", "name", "initials", "vote", "lastTurnDays", "armies", "countries",
//  "commendations", "status", "losing"}
void WriteJson(JsonWriter& out, const SlotFacts& slot);

// null for no leader, else {"team", "slots"}.
void WriteJson(JsonWriter& out, const LeaderFacts& leader);

// The members of a game's object (its braces the caller's, who may add
// more): "number", "kind", "visibility", "forts", "unlimitedForts",
// "minimumPlayers", "maximumPlayers", "playersJoined", "commandSetsIn",
// "class", "slots", "leader", "losingSlot", "armyShare", "countryShare".
void WriteJsonMembers(JsonWriter& out, const GameFacts& game);

// {"number", "class", "outcome"}
void WriteJson(JsonWriter& out, const PlayerGameFacts& game);

// The members of a player's object: "place", "name", "initials",
// "lastTurnDays", "averageArmies", "averageCountries",
// "averageCommendations", "counts", "rank", "games".
void WriteJsonMembers(JsonWriter& out, const PlayerFacts& player);

}  // namespace ofstats
