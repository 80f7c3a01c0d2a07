#include "facts/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "facts/run_facts_json.h"

namespace ofstats {
namespace {

// Each document is written twice: through the writer and as a tree the
// JSON library dumps; the bytes must be the same at every indent.
struct Document {
  const char* what;
  std::function<void(JsonWriter&)> write;
  Json tree;
};

std::vector<Document> Documents() {
  return {
      {"an empty object", [](JsonWriter& out) { out.BeginObject(), out.EndObject(); },
       Json::object()},
      {"an empty list", [](JsonWriter& out) { out.BeginArray(), out.EndArray(); }, Json::array()},
      {"a text alone", [](JsonWriter& out) { out.Text("a\"b\\c"); }, Json("a\"b\\c")},
      {"members of every kind",
       [](JsonWriter& out) {
         out.BeginObject();
         out.Key("text");
         out.Text("Ann");
         out.Key("none");
         out.Null();
         out.Key("flag");
         out.Flag(true);
         out.Key("whole");
         out.Whole(-42);
         out.Key("number");
         out.Number(0.5F);
         out.Key("absent");
         out.OptionalText(std::nullopt);
         out.Key("count");
         out.OptionalWhole(7);
         out.EndObject();
       },
       Json{{"text", "Ann"},
            {"none", nullptr},
            {"flag", true},
            {"whole", -42},
            {"number", 0.5},
            {"absent", nullptr},
            {"count", 7}}},
      {"lists in objects in lists",
       [](JsonWriter& out) {
         out.BeginArray();
         out.BeginObject();
         out.Key("empty");
         out.BeginArray();
         out.EndArray();
         out.Key("inner");
         out.BeginObject();
         out.EndObject();
         out.Key("list");
         out.BeginArray();
         out.Whole(1);
         out.BeginArray();
         out.Whole(2);
         out.EndArray();
         out.EndArray();
         out.EndObject();
         out.Whole(3);
         out.EndArray();
       },
       Json::array({Json{{"empty", Json::array()},
                         {"inner", Json::object()},
                         {"list", Json::array({1, Json::array({2})})}},
                    3})},
  };
}

TEST(JsonWriterTest, WritesTheBytesTheLibraryDumps) {
  for (const Document& document : Documents()) {
    for (int indent : {-1, 0, 2, 4}) {
      std::string text = "before ";
      JsonWriter out(text, indent);
      document.write(out);
      EXPECT_EQ(text, "before " + document.tree.dump(indent)) << document.what << ", " << indent;
    }
  }
}

TEST(JsonWriterTest, EscapesTextsAsTheLibraryDoes) {
  const std::vector<std::string> texts = {
      "",
      "plain words",
      "quote \" and backslash \\",
      "</script>&'",
      std::string("nul \0 and bell \a", 16),
      "\b\f\n\r\t\x1f\x7f",
      "J\xc3\xa4rg \xc2\xa2",           // UTF-8 of two bytes
      "\xe2\x96\xb2 \xf0\x9f\x98\x80",  // three and four
  };
  for (const std::string& text : texts) {
    for (bool replace : {false, true}) {
      std::string out;
      AppendJsonText(out, text, replace);
      EXPECT_EQ(out, Json(text).dump()) << text;
    }
  }
}

TEST(JsonWriterTest, InvalidUtf8IsReplacedOrStopsAsInTheLibrary) {
  for (const std::string text : {"cut \xc3", "lone \x80 byte", "\xff\xfe", "over\xe0\x80\xaf"}) {
    std::string out;
    AppendJsonText(out, text, true);
    EXPECT_EQ(out, Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)) << text;
    std::string strict;
    EXPECT_THROW(AppendJsonText(strict, text), Json::exception) << text;
  }
}

TEST(JsonWriterTest, NumbersHaveTheDigitsOfJsonNumber) {
  std::vector<float> values = {0.0F,
                               -0.0F,
                               1.0F,
                               -4.0F,
                               173.0F,
                               0.5F,
                               0.1F,
                               12.25F,
                               1.0F / 3.0F,
                               16777216.0F,
                               1e20F,
                               -1e-30F,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::nanf("")};
  // And a spread of floats over every binary exponent, each with a few
  // mantissas.
  for (uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (uint32_t mantissa : {0u, 1u, 0x2AAAAAu, 0x400000u, 0x7FFFFFu}) {
      const uint32_t bits = exponent << 23 | mantissa;
      float value = 0;
      std::memcpy(&value, &bits, sizeof value);
      values.push_back(value);
      values.push_back(-value);
    }
  }
  for (float value : values) {
    std::string out;
    AppendJsonNumber(out, value);
    EXPECT_EQ(out, JsonNumber(value).dump()) << value;
  }
}

}  // namespace
}  // namespace ofstats
