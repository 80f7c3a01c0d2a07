// The download notice that the console and the report both show.
#pragma once

#include <string>

namespace ofstats {

// The 75-character download notice: where the newest release can be had.
std::string DownloadNotice();

}  // namespace ofstats
