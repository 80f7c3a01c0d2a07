// The processors the program may run on, and moving a thread off one.
#include "platform/processors.h"

#include <gtest/gtest.h>

#include <thread>

namespace ofstats {
namespace {

TEST(ProcessorsTest, AtLeastOneProcessorIsAllowed) { EXPECT_GE(AllowedProcessors(), size_t{1}); }

TEST(ProcessorsTest, AThreadThatLeavesItsProcessorRunsOnAnother) {
  // On a thread of its own, so that the test's own thread keeps its
  // processors.
  int before = -1;
  int after = -1;
  std::thread([&] {
    before = CurrentProcessor();
    LeaveProcessor(before);
    after = CurrentProcessor();
  }).join();
  if (before < 0 || AllowedProcessors() < 2) GTEST_SKIP() << "one processor, or none told";
  EXPECT_NE(after, before);
}

TEST(ProcessorsTest, LeavingAProcessorChangesOnlyTheThreadThatLeaves) {
  const size_t allowed = AllowedProcessors();
  std::thread([] { LeaveProcessor(CurrentProcessor()); }).join();
  EXPECT_EQ(AllowedProcessors(), allowed);
}

}  // namespace
}  // namespace ofstats
