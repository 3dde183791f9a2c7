#include "Support/OtherXServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Support/Wait.h"

namespace qel::test {

OtherXServer::OtherXServer(const std::string& options)
    : previousDisplay_(std::getenv("DISPLAY")),
      server_("exec Xvfb -displayfd 1 -noreset -nolisten tcp 2>/dev/null " + options) {
  EXPECT_TRUE(waitUntil([&] { return server_.output().ends_with('\n'); }));
  setenv("DISPLAY", (":" + std::to_string(std::atoi(server_.output().c_str()))).c_str(), true);
}

OtherXServer::~OtherXServer() {
  setenv("DISPLAY", previousDisplay_.c_str(), true);
  // Given the time, it removes its socket.
  kill();
  EXPECT_TRUE(waitUntil([&] { return server_.status().has_value(); }));
}

}  // namespace qel::test
