#include "common/line_reader.h"

namespace ofstats {

namespace {

// Large enough for a whole game file in one read.
constexpr size_t kBufferSize = 16 * 1024;

std::string TooLongText(size_t limit) {
  return "the line is longer than " + std::to_string(limit) + " characters.";
}

}  // namespace

LineTooLong::LineTooLong(size_t limit, bool holdsLineFeed)
    : ErrorStop(TooLongText(limit)), Limit(limit), HoldsLineFeed(holdsLineFeed) {}

LineReader::LineReader(ByteSource& file, size_t longestLine)
    : file_(file), longestLine_(longestLine), buffer_(new char[kBufferSize]) {}

bool LineReader::Fill() {
  if (atEnd_) return false;
  begin_ = 0;
  end_ = file_.Read(buffer_.get(), kBufferSize);
  if (end_ == 0) atEnd_ = true;
  return end_ > 0;
}

void LineReader::Check(bool pieceHoldsLineFeed, size_t lineLength) {
  if (pieceHoldsLineFeed && !lineHoldsLineFeed_) {
    lineHoldsLineFeed_ = true;
    // Line feeds matter only as long as no carriage return has come: once
    // one has, the file does not end its lines with line feeds alone.
    if (!sawCarriageReturn_) sawLineFeed_ = true;
  }
  if (lineLength > longestLine_) throw LineTooLong(longestLine_, lineHoldsLineFeed_);
}

bool LineReader::NextView(std::string_view& line) {
  bool any = false;      // whether the file had anything left for this line
  bool carried = false;  // whether the line's start is in carried_
  lineHoldsLineFeed_ = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (buffer_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    any = true;
    const char* start = buffer_.get() + begin_;
    const char* const stop = buffer_.get() + end_;
    // The game files' lines are a few characters long: one look at each
    // byte finds the line end and any line feed before it.
    const char* cr = start;
    bool lineFeed = false;
    while (cr != stop && *cr != '\r') {
      lineFeed |= *cr == '\n';
      ++cr;
    }
    const size_t length = static_cast<size_t>(cr - start);
    if (cr == stop) cr = nullptr;
    Check(lineFeed, (carried ? carried_.size() : 0) + length);
    if (cr) {
      begin_ += length + 1;
      sawCarriageReturn_ = true;
      ++linesRead_;
      if (begin_ < end_) {
        if (buffer_[begin_] == '\n') ++begin_;
      } else {
        skipLineFeed_ = true;  // the line feed, if any, comes with the next read
      }
      if (carried) {
        carried_.append(start, length);
        line = carried_;
      } else {
        line = std::string_view(start, length);
      }
      return true;
    }
    // The line goes on past the buffer: keep its piece before refilling.
    begin_ = end_;
    if (!carried) carried_.clear();
    carried_.append(start, length);
    carried = true;
  }
  if (!any) {
    line = {};
    return false;
  }
  ++linesRead_;
  line = carried_;
  return true;
}

bool LineReader::Next(std::string& line) {
  std::string_view text;
  const bool read = NextView(text);
  line.assign(text);
  return read;
}

}  // namespace ofstats
