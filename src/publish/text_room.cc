#include "publish/text_room.h"

namespace ofstats {

namespace {

// The least room made at once, so that a piece longer than expected grows
// a few times only.
constexpr size_t kLeastGrowth = 256;

}  // namespace

TextRoom::TextRoom(std::string& out, size_t expected) : out_(out) {
  const size_t written = out_.size();
  out_.resize(written + expected);
  at_ = out_.data() + written;
  end_ = out_.data() + out_.size();
}

TextRoom::~TextRoom() { out_.resize(static_cast<size_t>(at_ - out_.data())); }

void TextRoom::Grow(size_t count) {
  const size_t written = static_cast<size_t>(at_ - out_.data());
  out_.resize(written + std::max(count, kLeastGrowth));
  at_ = out_.data() + written;
  end_ = out_.data() + out_.size();
}

}  // namespace ofstats
