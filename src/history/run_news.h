// What the outputs show of the history once a run has advanced it: the
// run's news, the news of the runs before, each player's movement and
// series.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "history/run_history.h"

namespace ofstats {

struct RunNews {
  const RunHistory& History;  // after the run
  // The run's own news entry, as the run publishes it; null when the run
  // saw no change or is the history's first.
  const NewsRun* Latest = nullptr;
  // The time of the run before this one; absent when the history held none.
  std::optional<std::string> LastRunTime;
  // This run's clock read earlier than the run before it.
  bool ClockBehind = false;
};

// The news of `history` just advanced by a run stamped `stamp`.
RunNews NewsOf(const RunHistory& history, const RunStamp& stamp);

// How a player's place in the Players table moved since the last run.
struct Movement {
  enum class Way { None, Up, Down, Same, New, Back };
  Way Direction = Way::None;  // None: no earlier run to compare with
  size_t Places = 0;          // up or down: by how many places
};

// The series of the player `name` in the history; null when there is none.
const PlayerSeries* SeriesOf(const RunHistory& history, const std::string& name);

// The same, for the player at `place` (from 1) in the last run's Players
// table: the history lists that table's players first, in its order, so
// their series is looked at first, and only then the others.
const PlayerSeries* SeriesOf(const RunHistory& history, const std::string& name, size_t place);

// The movement of the player `name` from the run before the last in the
// history to the last: New when no earlier run of the history listed them,
// Back when one did but not the run just before.
Movement MovementOf(const RunHistory& history, const std::string& name);

// The same, from the player's series (null: none).
Movement MovementOf(const PlayerSeries* series);

}  // namespace ofstats
