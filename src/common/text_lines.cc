/*
 * Splits a file into lines through a 64 KB buffer. Next consumes the bytes from begin_ to end_,
 * calls Fill when they run out, and appends pieces to the line until a carriage return or the end
 * of the file.
 */
#include "common/text_lines.h"

#include <cstring>

namespace ofstats {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

LineReader::LineReader(InputFile& file) : file_(file), buffer_(kBufferSize) {}

bool LineReader::Fill() {
  if (atEnd_) return false;
  begin_ = 0;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  if (end_ == 0) atEnd_ = true;
  return end_ > 0;
}

bool LineReader::Next(std::string& line) {
  line.clear();
  bool any = false;  // whether the file had anything left for this line
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    // The line feed may lie in the next buffer, so the following call drops it, and one only:
    // "a\r\n\nb" gives "a" and "\nb".
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (buffer_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    // Set only after the skip, so a file ending in "\r\n" yields no extra empty line.
    any = true;
    const char* start = buffer_.data() + begin_;
    size_t available = end_ - begin_;
    const void* cr = std::memchr(start, '\r', available);
    size_t length = cr ? static_cast<size_t>(static_cast<const char*>(cr) - start)
                       : available;
    if (!sawLineFeed_ && std::memchr(start, '\n', length) != nullptr) sawLineFeed_ = true;
    line.append(start, length);
    begin_ += length;
    if (cr) {
      ++begin_;  // the carriage return
      sawCarriageReturn_ = true;
      skipLineFeed_ = true;
      ++linesRead_;
      return true;
    }
  }
  if (!any) return false;
  ++linesRead_;
  return true;
}

}  // namespace ofstats
