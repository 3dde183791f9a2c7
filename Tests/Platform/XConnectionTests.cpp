/*
 * Kills an X server under an open connection and closes the connection from another thread than
 * the one that noticed.
 */
#include <gtest/gtest.h>

#include "Platform/Linux/XConnection.h"
#include "Platform/Queue.h"
#include "Support/OtherXServer.h"
#include "Support/Wait.h"

namespace qel {
namespace {

TEST(XConnectionTest, OneThreadCanCloseWhatAnotherFoundLost) {
  const test::OtherXServer server;
  std::shared_ptr connection = XConnection::open();
  ASSERT_TRUE(connection);
  server.kill();
  ASSERT_TRUE(test::waitUntil([&] { return !connection->sync() && connection->isLost(); }));

  // Shared, so the flag outlives the test if closing hangs and the wait gives up first.
  const auto closed = std::make_shared<std::atomic<bool>>(false);
  runInBackground("closer", [connection = std::move(connection), closed]() mutable {
    connection.reset();
    *closed = true;
  });
  EXPECT_TRUE(test::waitUntil([&] { return closed->load(); }));
}

}  // namespace
}  // namespace qel
