#include "publish/news_feed.h"

#include <algorithm>
#include <string_view>

#include "publish/change_words.h"

namespace ofstats {

namespace {

// Appends the text as XML character data or an attribute's value: the
// five markup characters escaped, and the characters XML 1.0 does not
// allow (control characters, U+FFFE and U+FFFF) as "?"; the bytes between
// them appended a run at a time.
void AppendXml(std::string& out, std::string_view text) {
  size_t plain = 0;  // where the bytes not yet appended begin
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::string_view instead;
    size_t taken = 1;
    if (c == '&') {
      instead = "&amp;";
    } else if (c == '<') {
      instead = "&lt;";
    } else if (c == '>') {
      instead = "&gt;";
    } else if (c == '"') {
      instead = "&quot;";
    } else if ((c < 0x20 && c != '\n') || c == 0x7F) {
      instead = "?";
    } else if (c == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      instead = "?";
      taken = 3;
    } else {
      continue;
    }
    out.append(text, plain, i - plain);
    out += instead;
    i += taken - 1;
    plain = i + 1;
  }
  out.append(text, plain, text.size() - plain);
}

// The longest title an entry takes from its run's first changes.
constexpr size_t kTitleChanges = 120;

std::string FeedId(const RunHistory& history) { return "urn:uuid:" + history.Identity; }

// A run's entry is told apart by the history's identity and the run's
// number; one carried from the first format keeps the id it had.
std::string EntryId(const RunHistory& history, const NewsRun& entry) {
  if (!entry.CarriedId.empty()) return entry.CarriedId;
  return "tag:of-stats.invalid,2026:" + history.Identity + "/run/" +
         std::to_string(entry.Run.Number);
}

// "12-24-2026: Game 4 opened. Dee joined game 4. …": the run's date and
// as many of its first changes as fit.
std::string EntryTitle(const NewsRun& entry, const std::vector<std::string>& lines) {
  const std::string words = RunTimeWords(entry.Run.Time);
  std::string title = words.substr(0, words.find(" at ")) + ":";
  for (const std::string& line : lines) {
    if (title.size() + 1 + line.size() > kTitleChanges) {
      title += " \xE2\x80\xA6";  // …
      break;
    }
    title += ' ';
    title += line;
  }
  return title;
}

// The run's news as the bulletin tells it, a change a line.
std::string EntryText(const NewsRun& entry, const std::vector<std::string>& lines) {
  std::string text = "News of the run of " + RunTimeWords(entry.Run.Time) + ":\n";
  if (entry.ClockBehind) text += ClockBehindWords(*entry.ClockBehind) + "\n";
  for (const std::string& line : lines) {
    text += "\n\xE2\x96\xA0 ";  // ■
    text += line;
  }
  return text;
}

}  // namespace

std::string NewsFeed(const RunNews& news, const ClockReading& generated) {
  const std::vector<NewsRun>& entries = news.History.News;
  const size_t count = std::min(entries.size(), kFeedEntries);
  // The feed changed last when its latest entry came, by the clock of the
  // time: the latest of the entries' times, whatever order the clock gave.
  std::string updated = count > 0 ? entries.front().Run.Time : IsoTimeText(generated);
  for (size_t i = 1; i < count; ++i) {
    if (ClockReadsEarlier(updated, entries[i].Run.Time)) updated = entries[i].Run.Time;
  }
  // About 1 KB an entry of a full history's news.
  std::string feed;
  feed.reserve(1024 + 1536 * count);
  feed +=
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"
      "  <id>";
  AppendXml(feed, FeedId(news.History));
  feed +=
      "</id>\n"
      "  <title>Orbis Feud: what changed</title>\n"
      "  <subtitle>The games and the Players table, from run to run of OF-STATS</subtitle>\n"
      "  <updated>";
  AppendXml(feed, updated);
  feed +=
      "</updated>\n"
      "  <author><name>OF-STATS</name></author>\n"
      "  <generator>OF-STATS</generator>\n";
  for (size_t i = 0; i < count; ++i) {
    const NewsRun& entry = entries[i];
    const std::vector<std::string> lines = NewsLines(entry.Changes);
    feed += "  <entry>\n    <id>";
    AppendXml(feed, EntryId(news.History, entry));
    feed += "</id>\n    <title>";
    AppendXml(feed, EntryTitle(entry, lines));
    feed += "</title>\n    <updated>";
    AppendXml(feed, entry.Run.Time);
    feed += "</updated>\n    <content type=\"text\">";
    AppendXml(feed, EntryText(entry, lines));
    feed += "</content>\n  </entry>\n";
  }
  feed += "</feed>\n";
  return feed;
}

}  // namespace ofstats
