#include "worst_case.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/game_file_builder.h"

namespace ofstats::bench {

namespace {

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

namespace {

// Appends pairs [first, last) of the worst-case winners file of `pairs`.
void AppendPairs(std::string& bytes, long pairs, long first, long last,
                 const std::string& lineEnd) {
  const long fillers = pairs - kWorstCasePlayers;
  char text[40];
  for (long i = first; i < last; ++i) {
    if (i < fillers) {
      bytes += std::to_string(i % 997 + 1) + lineEnd;
      std::snprintf(text, sizeof text, "Worstcase Playe%05ld", (i + 1) % 100000);
      bytes += text + lineEnd;
    } else {
      const int n = static_cast<int>(pairs - i);  // 300 down to 1
      bytes += std::to_string(n) + lineEnd;
      bytes += WorstCasePlayerName(n) + lineEnd;
    }
  }
}

}  // namespace

std::string WorstCaseWinnersFile(long pairs, const std::string& lineEnd) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(pairs) * 30);
  AppendPairs(bytes, pairs, 0, pairs, lineEnd);
  return bytes;
}

std::string ManyLengthsWinnersFile(long pairs) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(pairs) * 30);
  const long fillers = pairs - kWorstCasePlayers;
  uint32_t seed = 7;
  for (long i = 0; i < fillers; ++i) {
    seed = seed * 1103515245 + 12345;
    bytes += std::to_string(i % 997 + 1) + "\r\n";
    const size_t length = 4 + (seed >> 16) % 37;
    std::string name = "Worstcase Playe" + std::to_string(i);
    name.resize(length, static_cast<char>('a' + (seed >> 8) % 26));
    bytes += name + "\r\n";
  }
  AppendPairs(bytes, pairs, fillers, pairs, "\r\n");
  return bytes;
}

std::string AlikeNamesWinnersFile(long pairs) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(pairs) * 30);
  const long fillers = pairs - kWorstCasePlayers;
  for (long i = 0; i < fillers; ++i) {
    bytes += std::to_string(i % 997 + 1) + "\r\n";
    bytes += WorstCasePlayerName(static_cast<int>(301 + i % 699)) + "\r\n";
  }
  AppendPairs(bytes, pairs, fillers, pairs, "\r\n");
  return bytes;
}

std::string WorstCaseGameFile(int gameNumber) {
  // Active games of every kind: known, team, hidden, unlimited forts.
  static constexpr const char* kCodes[] = {"1", "4", "101", "1001", "104"};
  testing::GameFileBuilder game;
  game.code = kCodes[(gameNumber - 1) % 5];
  game.secondLine = "0";
  for (int slotNumber = 1; slotNumber <= 6; ++slotNumber) {
    testing::SlotLines& slot = game.Slot(slotNumber);
    slot.name = WorstCasePlayerName((gameNumber - 1) * 6 + slotNumber);
    slot.vote = slotNumber % 2 ? "T" : "F";
    slot.lastTurn = std::to_string(15000 + gameNumber) + "." + std::to_string(slotNumber * 125);
    for (int medal = 0; medal < 3; ++medal) {
      slot.commendations[medal] = std::to_string((gameNumber + slotNumber + medal) % 10);
    }
  }
  game.commandSets = std::to_string(gameNumber % 7);
  for (int country = 1; country <= 42; ++country) {
    game.Own(country, std::to_string((gameNumber * 7 + country * 13) % 25 + 1),
             std::to_string((country - 1) % 6 + 1));
  }
  return game.Bytes();
}

void WriteWorstCaseDirectory(const std::string& path, long pairs, const std::string& lineEnd) {
  WriteFile(path + "/ORB.EXE", "marks the worst-case game directory\r\n");
  for (int g = 1; g <= 50; ++g) {
    char name[16];
    std::snprintf(name, sizeof name, "/ORB%02d.DAT", g);
    WriteFile(path + name, WorstCaseGameFile(g));
  }
  // The winners file is written a million pairs at a time.
  std::ofstream out(path + "/WINNERS.ORB", std::ios::binary | std::ios::trunc);
  std::string bytes;
  for (long first = 0; first < pairs; first += 1000000) {
    bytes.clear();
    AppendPairs(bytes, pairs, first, std::min(pairs, first + 1000000), lineEnd);
    out << bytes;
  }
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path + "/WINNERS.ORB");
}

void CopyDirectoryFiles(const std::string& from, const std::string& to) {
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::copy_file(entry.path(), std::filesystem::path(to) / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace ofstats::bench
