#include "worst_case.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace ofstats::bench {

namespace {

constexpr const char* kLineEnd = "\r\n";

void AddLine(std::string& bytes, const std::string& text) {
  bytes += text;
  bytes += kLineEnd;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::string WorstCasePlayerName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "Worstcase Player %03d", n);
  return name;
}

std::string WorstCaseWinnersFile() {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(kWorstCasePairs) * 30);
  const int fillers = kWorstCasePairs - kWorstCasePlayers;
  char name[32];
  for (int i = 1; i <= fillers; ++i) {
    AddLine(bytes, std::to_string(i % 997 + 1));
    std::snprintf(name, sizeof name, "Worstcase Playe%05d", i);
    AddLine(bytes, name);
  }
  for (int n = kWorstCasePlayers; n >= 1; --n) {
    AddLine(bytes, std::to_string(n));
    AddLine(bytes, WorstCasePlayerName(n));
  }
  return bytes;
}

std::string WorstCaseGameFile(int gameNumber) {
  // Active games of every kind: known, team, hidden, unlimited forts.
  static constexpr const char* kCodes[] = {"1", "4", "101", "1001", "104"};
  std::string bytes;
  AddLine(bytes, kCodes[(gameNumber - 1) % 5]);
  AddLine(bytes, "0");
  for (int s = 1; s <= 6; ++s) {
    AddLine(bytes, WorstCasePlayerName((gameNumber - 1) * 6 + s));
    AddLine(bytes, s % 2 ? "T" : "F");
    AddLine(bytes, std::to_string(15000 + gameNumber) + "." + std::to_string(s * 125));
    for (int c = 0; c < 3; ++c) AddLine(bytes, std::to_string((gameNumber + s + c) % 10));
  }
  AddLine(bytes, std::to_string(gameNumber % 7));
  for (int k = 1; k <= 42; ++k) {
    AddLine(bytes, std::to_string((gameNumber * 7 + k * 13) % 25 + 1));
    AddLine(bytes, std::to_string((k - 1) % 6 + 1));
  }
  return bytes;
}

void WriteWorstCaseDirectory(const std::string& path) {
  WriteFile(path + "/ORB.EXE", "marks the worst-case game directory\r\n");
  for (int g = 1; g <= 50; ++g) {
    char name[16];
    std::snprintf(name, sizeof name, "/ORB%02d.DAT", g);
    WriteFile(path + name, WorstCaseGameFile(g));
  }
  WriteFile(path + "/WINNERS.ORB", WorstCaseWinnersFile());
}

void CopyDirectoryFiles(const std::string& from, const std::string& to) {
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::copy_file(entry.path(), std::filesystem::path(to) / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace ofstats::bench
