// The console: where the run shows its banner and progress.
//
// The run writes code page 437 text; the console shows it as UTF-8 on the
// terminal and counts its output column by characters, so that progress lists
// can wrap at a fixed column.
#pragma once

#include <string>
#include <string_view>

namespace ofstats {

// Where console bytes go: the terminal in a real run, a string in tests.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  // Writes the bytes and flushes them. Throws ErrorStop when they cannot be
  // written (a closed pipe, a full disk).
  virtual void Write(std::string_view bytes) = 0;
  // Whether clearing the screen means anything here (a real terminal).
  virtual bool IsSmartTerminal() const = 0;
};

// Standard output or standard error, written with write(2).
class FileDescriptorSink : public ConsoleSink {
 public:
  // `smart` says whether the descriptor is a terminal that understands
  // screen clearing.
  FileDescriptorSink(int fd, bool smart) : fd_(fd), smart_(smart) {}
  void Write(std::string_view bytes) override;
  bool IsSmartTerminal() const override { return smart_; }

  // Whether standard output is a terminal whose TERM is set and not "dumb".
  static bool StandardOutputIsSmart();

 private:
  int fd_;
  bool smart_;
};

// A sink that keeps what is written, for tests.
class StringSink : public ConsoleSink {
 public:
  explicit StringSink(bool smart = false) : smart_(smart) {}
  void Write(std::string_view bytes) override { text += bytes; }
  bool IsSmartTerminal() const override { return smart_; }
  std::string text;

 private:
  bool smart_;
};

class Console {
 public:
  explicit Console(ConsoleSink& sink) : sink_(sink) {}

  // Clears the screen, only on a smart terminal; the column is 1 afterwards.
  void Clear();
  // Writes code page 437 text without a line end.
  void Write(std::string_view cp437Text);
  // Writes code page 437 text and a line end.
  void WriteLine(std::string_view cp437Text = {});
  // Ends the line: the next text starts in column 1.
  void EndLine();
  // The column the next character will stand in (1 = first column).
  size_t Column() const { return column_; }

 private:
  ConsoleSink& sink_;
  size_t column_ = 1;
};

}  // namespace ofstats
