#include <gtest/gtest.h>

#include <future>

#include <X11/extensions/Xrender.h>

#include "Platform/Linux/XConnection.h"

namespace qel {
namespace {

TEST(ServerGrab, AConnectionThatOpensMeanwhileDoesNotFreezeTheGrabbingThread) {
  const auto connection = XConnection::open();
  std::future<std::unique_ptr<XConnection>> latecomer;
  {
    const ServerGrab grab(connection->display());
    latecomer = std::async(std::launch::async, [] { return XConnection::open(); });
    EXPECT_EQ(latecomer.wait_for(200ms), std::future_status::timeout);
    // Like every call of that library, this takes Xlib's global lock.
    int unused = 0;
    EXPECT_TRUE(XRenderQueryExtension(connection->display(), &unused, &unused));
  }
  EXPECT_TRUE(latecomer.get());
}

}  // namespace
}  // namespace qel
