#include "publish/news_feed.h"

#include <algorithm>

#include "publish/change_words.h"

namespace ofstats {

namespace {

// The text as XML character data or an attribute's value: the five markup
// characters escaped, and the characters XML 1.0 does not allow (control
// characters, U+FFFE and U+FFFF) as "?".
std::string XmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if ((c < 0x20 && c != '\n') || c == 0x7F) {
      out += '?';
    } else if (c == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      out += '?';
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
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
    title += " " + line;
  }
  return title;
}

// The run's news as the bulletin tells it, a change a line.
std::string EntryText(const NewsRun& entry, const std::vector<std::string>& lines) {
  std::string text = "News of the run of " + RunTimeWords(entry.Run.Time) + ":\n";
  if (entry.ClockBehind) text += ClockBehindWords(*entry.ClockBehind) + "\n";
  for (const std::string& line : lines) text += "\n\xE2\x96\xA0 " + line;  // ■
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
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"
      "  <id>" +
      XmlText(FeedId(news.History)) +
      "</id>\n"
      "  <title>Orbis Feud: what changed</title>\n"
      "  <subtitle>The games and the Players table, from run to run of OF-STATS</subtitle>\n"
      "  <updated>" +
      XmlText(updated) +
      "</updated>\n"
      "  <author><name>OF-STATS</name></author>\n"
      "  <generator>OF-STATS</generator>\n";
  for (size_t i = 0; i < count; ++i) {
    const NewsRun& entry = entries[i];
    const std::vector<std::string> lines = NewsLines(entry.Changes);
    feed += "  <entry>\n    <id>" + XmlText(EntryId(news.History, entry)) + "</id>\n    <title>" +
            XmlText(EntryTitle(entry, lines)) + "</title>\n    <updated>" +
            XmlText(entry.Run.Time) + "</updated>\n    <content type=\"text\">" +
            XmlText(EntryText(entry, lines)) + "</content>\n  </entry>\n";
  }
  return feed + "</feed>\n";
}

}  // namespace ofstats
