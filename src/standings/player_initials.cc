#include "standings/player_initials.h"

namespace ofstats {

std::string PlayerInitials(std::string_view name) {
  size_t first = name.find(' ');
  std::string result(name.substr(0, 1));
  if (first == std::string_view::npos) {
    result = std::string(name.substr(0, 2));
  } else {
    if (first + 1 < name.size()) result.push_back(name[first + 1]);
    size_t second = name.find(' ', first + 1);
    if (second != std::string_view::npos && second + 1 < name.size()) {
      result.push_back(name[second + 1]);
    }
  }
  if (result == "[P") result = "OP";
  return result;
}

}  // namespace ofstats
