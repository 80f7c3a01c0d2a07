#include "report/download_notice.h"

namespace ofstats {

namespace {
constexpr std::string_view kBoardName = "Feud Hall";
constexpr std::string_view kBoardTelephone = "555-0142";
constexpr size_t kNoticeWidth = 75;
}  // namespace

std::string DownloadNotice() {
  std::string notice = "The latest OFSTSxxx.ZIP can be downloaded from ";
  notice += kBoardName;
  notice += " BBS at ";
  notice += kBoardTelephone;
  notice += ".";
  notice.resize(kNoticeWidth, ' ');
  return notice;
}

}  // namespace ofstats
