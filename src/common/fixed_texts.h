// Texts that the console and the report both show.
#pragma once

#include <string>
#include <string_view>

namespace ofstats {

inline constexpr std::string_view kVersionText = "OF-STATS 1.10";

// The 75-character download notice: where the newest release can be had.
std::string DownloadNotice();

}  // namespace ofstats
