// The JSON form of a run's facts, as the data publishes them and the
// history keeps them. Members keep the order written here; every field has
// one JSON type and is null where there is nothing. doc/of-stats.schema.json
// describes each one.
#pragma once

#include <nlohmann/json.hpp>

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
Json ToJson(StateClass stateClass);

// {"slot", "name", "initials", "vote", "lastTurnDays", "armies", "countries",
//  "commendations", "status", "losing"}
Json ToJson(const SlotFacts& slot);

// null for no leader, else {"team", "slots"}.
Json ToJson(const LeaderFacts& leader);

// {"number", "kind", "visibility", "forts", "unlimitedForts",
//  "minimumPlayers", "maximumPlayers", "playersJoined", "commandSetsIn",
//  "class", "slots", "leader", "losingSlot", "armyShare", "countryShare"}
Json ToJson(const GameFacts& game);

// {"number", "class", "outcome"}
Json ToJson(const PlayerGameFacts& game);

// {"place", "name", "initials", "lastTurnDays", "averageArmies",
//  "averageCountries", "averageCommendations", "counts", "rank", "games"}
Json ToJson(const PlayerFacts& player);

// {"games", "players"}
Json ToJson(const RunFacts& facts);

}  // namespace ofstats
