// The Windows console and the system's words: the UTF-8 text the run writes
// reaches a console as UTF-16, a redirected output gets the bytes as they
// are, and a closed pipe is an error stop.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/error_stop.h"
#include "platform/standard_stream.h"
#include "platform/windows/system_text.h"

namespace ofstats {
namespace {

TEST(WindowsTextTest, BoxCharactersBecomeTheirUtf16Characters) {
  // ══> ╔═╗ │ and a name with é (from code page 437's byte 130).
  EXPECT_EQ(WideFromUtf8("\xE2\x95\x90\xE2\x95\x90> \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 "
                         "\xE2\x94\x82 Ren\xC3\xA9"),
            L"\u2550\u2550> \u2554\u2550\u2557 \u2502 Ren\u00E9");
  EXPECT_EQ(WideFromUtf8(""), L"");
  EXPECT_EQ(WideFromUtf8(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(WindowsTextTest, ABrokenSequenceShowsAsAReplacementCharacter) {
  EXPECT_EQ(WideFromUtf8("a\xFF"
                         "b"),
            L"a\uFFFDb");
}

TEST(WindowsTextTest, Utf16TextGoesBackToTheSameBytes) {
  const std::string utf8 = "\xE2\x95\x90 \xE2\x96\x88 ORB02.DAT \xC3\xA9";
  EXPECT_EQ(Utf8FromWide(WideFromUtf8(utf8)), utf8);
  EXPECT_EQ(Utf8FromWide(L""), "");
}

TEST(WindowsTextTest, TheSystemsWordsHaveNoFullStopOrLineEnd) {
  const std::string text = SystemErrorText(ERROR_ACCESS_DENIED);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '.');
  for (char c : text) EXPECT_GE(static_cast<unsigned char>(c), 32u) << text;
  EXPECT_EQ(SystemErrorText(0x2FFFFFFF), "error 805306367");
}

// Standard error pointed at a handle of the test's own while it lives.
class RedirectedError {
 public:
  explicit RedirectedError(HANDLE handle) : saved_(::GetStdHandle(STD_ERROR_HANDLE)) {
    ::SetStdHandle(STD_ERROR_HANDLE, handle);
  }
  ~RedirectedError() { ::SetStdHandle(STD_ERROR_HANDLE, saved_); }
  RedirectedError(const RedirectedError&) = delete;
  RedirectedError& operator=(const RedirectedError&) = delete;

 private:
  HANDLE saved_;
};

TEST(WindowsStandardStreamTest, APipeGetsTheUtf8BytesAsTheyAreAndNeverClears) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_TRUE(::CreatePipe(&reader, &writer, nullptr, 1 << 16));
  const std::string text = "\xE2\x95\x90\xE2\x95\x90> Reading\n";
  {
    RedirectedError redirected(writer);
    StandardStream stream(StandardStream::Which::Error);
    EXPECT_FALSE(stream.IsSmartTerminal());
    stream.Write(text);
  }
  ::CloseHandle(writer);
  std::string got(256, '\0');
  DWORD read = 0;
  ASSERT_TRUE(::ReadFile(reader, got.data(), static_cast<DWORD>(got.size()), &read, nullptr));
  got.resize(read);
  ::CloseHandle(reader);
  EXPECT_EQ(got, text);
}

TEST(WindowsStandardStreamTest, AClosedPipeIsAnErrorStop) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_TRUE(::CreatePipe(&reader, &writer, nullptr, 0));
  ::CloseHandle(reader);
  {
    RedirectedError redirected(writer);
    StandardStream stream(StandardStream::Which::Error);
    try {
      stream.Write("lost");
      ADD_FAILURE() << "the write to a closed pipe went through";
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(std::string(stop.what()).rfind("the console cannot be written (", 0), 0u)
          << stop.what();
    }
  }
  ::CloseHandle(writer);
}

}  // namespace
}  // namespace ofstats
