// The feed: what changed, as an Atom 1.0 document (RFC 4287).
#pragma once

#include <string>

#include "common/clock.h"
#include "history/run_news.h"

namespace ofstats {

// The most entries the feed holds: the runs whose news the history keeps.
inline constexpr size_t kFeedEntries = kNewsRuns;

// The feed of the history's news, one entry per run that saw a change, in
// the order of the runs (the latest first, whatever the clock said), at
// most kFeedEntries. The feed's id is "urn:uuid:" and the history's
// identity; an entry's id is made of that identity and the run's number
// (an entry carried from the first format keeps the id it had), so that an
// entry keeps its id from run to run and none is ever given twice. An
// entry's title is the run's date and its first changes, its text the
// run's news as the bulletin tells it. The feed is updated at the latest of
// its entries' times, or at `generated` when it has none. UTF-8; every text
// XML-escaped, control characters as "?".
std::string NewsFeed(const RunNews& news, const ClockReading& generated);

}  // namespace ofstats
