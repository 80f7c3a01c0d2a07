#include "platform/windows/system_text.h"

#include <climits>

namespace ofstats {

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  if (utf8.size() > static_cast<size_t>(INT_MAX)) utf8 = utf8.substr(0, INT_MAX);
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  if (wide.size() > static_cast<size_t>(INT_MAX)) wide = wide.substr(0, INT_MAX);
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

namespace {

std::wstring MessageOf(DWORD code, DWORD language) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length > 0 && buffer != nullptr) text.assign(buffer, length);
  if (buffer != nullptr) ::LocalFree(buffer);
  return text;
}

}  // namespace

std::string SystemErrorText(DWORD code) {
  std::wstring text = MessageOf(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  if (text.empty()) text = MessageOf(code, 0);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.pop_back();
  }
  if (text.empty()) return "error " + std::to_string(code);
  // The message goes into code page 437 text; what that page lacks shows as "?".
  std::string cp437(text.size() * 2 + 1, '\0');
  const int length =
      ::WideCharToMultiByte(437, 0, text.data(), static_cast<int>(text.size()), cp437.data(),
                            static_cast<int>(cp437.size()), "?", nullptr);
  if (length <= 0) return "error " + std::to_string(code);
  cp437.resize(static_cast<size_t>(length));
  for (char& c : cp437) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return cp437;
}

}  // namespace ofstats
