#include "ranking/winners_file.h"

#include <utility>

namespace ofstats {

WinnersFile::WinnersFile(GameFiles& directory, std::vector<std::string> names,
                         WinnersReading reading)
    : directory_(directory),
      reading_(reading),
      names_(std::move(names)),
      shared_{{}, 0, NameTailFilter(names_)} {
  shared_.Index.reserve(names_.size());
  for (const std::string& name : names_) {
    if (shared_.Index.emplace(name, shared_.Entries).second) ++shared_.Entries;
  }
  ranks_.assign(shared_.Entries, 0);
}

float WinnersFile::LookUpRank(const std::string& name) {
  if (!read_) ReadFile();
  auto entry = shared_.Index.find(name);
  return entry == shared_.Index.end() ? 0 : ranks_[entry->second];
}

void WinnersFile::ReadFile() {
  read_ = true;
  if (shared_.Entries == 0) return;
  directory_.ReadFile(kWinnersFileName, [this](InputFile& file) {
    ReadWinnersInParts(file, shared_, reading_, ranks_);
  });
}

}  // namespace ofstats
