// An error stop: a fault that ends the run at once.
//
// Code that finds a fault throws ErrorStop with the words to show; the
// program's entry catches it, shows "══> Error: " and the words on standard
// error and ends the run with exit status 1. Whatever owns a resource (the
// report's temporary file) releases it as the stack unwinds.
#pragma once

#include <stdexcept>
#include <string>

namespace ofstats {

class ErrorStop : public std::runtime_error {
 public:
  // `what` is UTF-8 text without the leading "══> Error: ": paths and
  // names as the system gives them, a game file's text decoded from code
  // page 437 where it is quoted.
  explicit ErrorStop(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace ofstats
