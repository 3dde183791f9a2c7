#include <gtest/gtest.h>

#include <thread>

#include "Platform/Displays.h"

namespace qel::test {
namespace {

// Each call opens and closes a connection of its own, which the X libraries don't survive unguarded.
TEST(DisplaysTest, ManyThreadsCanListTheMonitorsAtOnce) {
  const auto expected = listMonitors();
  ASSERT_FALSE(expected.empty());
  std::jthread threads[2];
  for (std::jthread& thread : threads) {
    thread = std::jthread([&] {
      for (int round = 0; round < 500; ++round) ASSERT_EQ(listMonitors(), expected);
    });
  }
}

}  // namespace
}  // namespace qel::test
