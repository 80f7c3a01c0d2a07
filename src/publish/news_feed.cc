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
    } else if (c < 0x20 || c == 0x7F) {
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

// The text with every byte but letters, digits and "-._~:+" percent-encoded,
// to stand in a tag URI's specific part.
std::string UriPart(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                       c == '~' || c == ':' || c == '+';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

const char* KindToken(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::GameOpened:
      return "opened";
    case ChangeKind::PlayerJoined:
      return "joined";
    case ChangeKind::GameStarted:
      return "started";
    case ChangeKind::GameFinished:
      return "finished";
    case ChangeKind::PlayerEliminated:
      return "eliminated";
    case ChangeKind::GameGone:
      return "gone";
    case ChangeKind::PlayerMoved:
      return "moved";
    case ChangeKind::PlayerNew:
      return "new";
    case ChangeKind::PlayerGone:
      return "left";
  }
  return "change";
}

std::string FeedId(const RunHistory& history) {
  return "tag:of-stats.invalid,2026:history/" + UriPart(history.Started);
}

// A game's change is told apart by its game and slot; the Players table's
// by the player's name.
std::string EntryId(const RunHistory& history, const RecordedChange& recorded) {
  const Change& change = recorded.What;
  std::string id = FeedId(history) + "/" + UriPart(recorded.RunTime) + "/" + KindToken(change.Kind);
  if (change.Game != 0) {
    id += "/game-" + std::to_string(change.Game);
    if (change.Slot != 0) id += "/slot-" + std::to_string(change.Slot);
  } else {
    id += "/player-" + UriPart(change.Player.value_or(""));
  }
  return id;
}

}  // namespace

std::string NewsFeed(const RunNews& news, const ClockReading& generated) {
  const size_t count = std::min(news.Recent.size(), kFeedEntries);
  const std::string updated = count > 0 ? news.Recent.front().RunTime : IsoTimeText(generated);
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
    const RecordedChange& recorded = news.Recent[i];
    const std::string words = XmlText(ChangeWords(recorded.What));
    feed += "  <entry>\n    <id>" + XmlText(EntryId(news.History, recorded)) +
            "</id>\n    <title>" + words + "</title>\n    <updated>" + XmlText(recorded.RunTime) +
            "</updated>\n    <summary>" + words + " Seen by the run of " +
            XmlText(RunTimeWords(recorded.RunTime)) + ".</summary>\n  </entry>\n";
  }
  return feed + "</feed>\n";
}

}  // namespace ofstats
