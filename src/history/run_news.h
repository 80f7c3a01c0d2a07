// What the outputs show of the history once a run has advanced it: the
// changes since the last run, the latest changes, each player's movement
// and series.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/run_options.h"
#include "history/run_history.h"

namespace ofstats {

struct RunNews {
  const RunHistory& History;  // after the run
  // The run's changes since the last run, as the run publishes them
  // (PublishedChanges), in their order; none on a history's first run.
  std::vector<RecordedChange> Latest;
  // The history's changes as the run publishes them, newest first.
  std::vector<RecordedChange> Recent;
  // The time of the run before this one; absent when the history held none.
  std::optional<std::string> LastRunTime;
};

// The news of `history` just advanced by a run that saw `latestCount`
// changes (the first of its Changes), for a run with `options`.
RunNews NewsOf(const RunHistory& history, size_t latestCount, const RunOptions& options);

// The news of `history` just advanced by a run that saw `changes`: all of
// them are the latest, also beyond the kKeptChanges that the history keeps.
RunNews NewsOfRun(const RunHistory& history, const std::vector<Change>& changes,
                  const RunOptions& options);

// How a player's place in the Players table moved since the last run.
struct Movement {
  enum class Way { None, Up, Down, Same, New };
  Way Direction = Way::None;  // None: no earlier run to compare with
  size_t Places = 0;          // up or down: by how many places
};

// The series of the player `name` in the history; null when there is none.
const PlayerSeries* SeriesOf(const RunHistory& history, const std::string& name);

// The movement of the player `name` from the run before the last in the
// history to the last: New when they were not in its Players table.
Movement MovementOf(const RunHistory& history, const std::string& name);

}  // namespace ofstats
