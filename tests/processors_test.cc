// The processors the program may run on, and moving a thread off one.
#include "platform/processors.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ofstats {
namespace {

#if defined(__linux__)
TEST(ProcessorsTest, TheProcessorsAllowedAreTheCallingThreadsAffinity) {
  // On Linux the count follows the affinity: a thread that has left one of
  // its processors counts one fewer, where a count of the processors online
  // would not change.
  const size_t allowed = AllowedProcessors();
  int left = -1;
  size_t after = 0;
  std::thread([&] {
    left = CurrentProcessor();
    LeaveProcessor(left);
    after = AllowedProcessors();
  }).join();
  if (left < 0 || allowed < 2) GTEST_SKIP() << "one processor, or none told";
  EXPECT_EQ(after, allowed - 1);
}
#endif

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

TEST(ProcessorsTest, AThreadKeptOffItsCreatorsProcessorRunsOnAnother) {
  // The thread waits until it has been kept off (with a lock and a
  // condition: the ARMv6 boards' C++ library has no std::promise).
  std::mutex lock;
  std::condition_variable keptNow;
  bool kept = false;
  int after = -1;
  std::thread thread([&] {
    std::unique_lock<std::mutex> waiting(lock);
    keptNow.wait(waiting, [&] { return kept; });
    after = CurrentProcessor();
  });
  const size_t allowed = AllowedProcessors();
  const int here = CurrentProcessor();
  const bool moved = KeepThreadOffProcessor(thread.native_handle(), here);
  {
    const std::lock_guard<std::mutex> keeping(lock);
    kept = true;
  }
  keptNow.notify_one();
  thread.join();
  // The creator's own processors stay as they were.
  EXPECT_EQ(AllowedProcessors(), allowed);
  if (!moved) GTEST_SKIP() << "one processor, none told, or a system that moves no other thread";
  EXPECT_NE(after, here);
}

TEST(ProcessorsTest, KeepingAThreadOffNoProcessorDoesNothing) {
  const size_t allowed = AllowedProcessors();
  std::thread thread([] {});
  EXPECT_FALSE(KeepThreadOffProcessor(thread.native_handle(), -1));
  thread.join();
  EXPECT_EQ(AllowedProcessors(), allowed);
}

}  // namespace
}  // namespace ofstats
