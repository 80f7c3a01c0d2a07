// The feed: what changed, as an Atom 1.0 document (RFC 4287).
#pragma once

#include <string>

#include "common/clock.h"
#include "history/run_news.h"

namespace ofstats {

// The most entries the feed holds.
inline constexpr size_t kFeedEntries = 50;

// The feed of the history's latest changes, newest first, at most
// kFeedEntries: one entry each, its id made of the history's start, the
// time of the run that saw it and the change itself, so that an entry
// keeps its id from run to run and no two changes share one. The feed is
// updated when its newest entry was, or at `generated` when it has none.
// UTF-8; every text XML-escaped, control characters as "?".
std::string NewsFeed(const RunNews& news, const ClockReading& generated);

}  // namespace ofstats
