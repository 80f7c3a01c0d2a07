// The SAUCE record: its 128 bytes field by field, and the descriptions it
// refuses.
#include "publish/sauce_record.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ansi_bulletin.h"

namespace ofstats {
namespace {

SauceDescription Described() {
  return {.Title = "OF-STATS news",
          .Author = "OF-STATS",
          .Group = "Feud Hall",
          .Date = "20261225",
          .FileSize = 0x01020304,
          .Columns = 80,
          .Lines = 300};
}

TEST(SauceRecordTest, LaysOutEachFieldAtItsPlace) {
  const std::string record = SauceRecord(Described());
  ASSERT_EQ(record.size(), kSauceRecordSize);
  EXPECT_EQ(record.substr(0, 42), "SAUCE00OF-STATS news" + std::string(22, ' '));
  EXPECT_EQ(record.substr(42, 20), "OF-STATS" + std::string(12, ' '));
  EXPECT_EQ(record.substr(62, 20), "Feud Hall" + std::string(11, ' '));
  EXPECT_EQ(record.substr(82, 8), "20261225");
  // Little-endian: the lowest byte first.
  EXPECT_EQ(record.substr(90, 4), "\x04\x03\x02\x01");
  EXPECT_EQ(record.substr(94, 2), "\x01\x01");
  EXPECT_EQ(record.substr(96, 4), std::string("\x50\x00\x2C\x01", 4));
  EXPECT_EQ(record.substr(100, 6), std::string("\0\0\0\0\0\x02", 6));
  EXPECT_EQ(record.substr(106), "IBM VGA" + std::string(15, '\0'));
  // The test's own reading agrees.
  const testing::AnsiParts parts = testing::ReadAnsi("x\x1A" + record);
  ASSERT_TRUE(parts.Sauce.has_value());
  EXPECT_EQ(parts.Sauce->FileSize, 0x01020304u);
  EXPECT_EQ(parts.Sauce->Lines, 300u);
  EXPECT_EQ(parts.Text, "x");
}

TEST(SauceRecordTest, RefusesWhatItsFieldsCannotHold) {
  std::vector<SauceDescription> refused(7, Described());
  refused[0].Title = std::string(36, 'T');
  refused[1].Author = std::string(21, 'A');
  refused[2].Group = std::string(21, 'G');
  refused[3].Date = "2026-12-2";
  refused[4].Date = "2026122";
  refused[5].Lines = 65536;
  refused[6].Columns = 70000;
  for (const SauceDescription& description : refused) {
    EXPECT_THROW(SauceRecord(description), std::invalid_argument);
  }
  // The longest texts fit.
  SauceDescription full = Described();
  full.Title = std::string(35, 'T');
  full.Author = std::string(20, 'A');
  full.Lines = 65535;
  EXPECT_EQ(SauceRecord(full).size(), kSauceRecordSize);
}

}  // namespace
}  // namespace ofstats
