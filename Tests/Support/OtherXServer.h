#pragma once

#include <string>

#include "Support/Process.h"

namespace qel::test {

/// A bare X server that stands in for the desktop's while this object lives: new connections go to it.
class OtherXServer {
 public:
  explicit OtherXServer(const std::string& options = "-screen 0 640x480x24");
  ~OtherXServer();

  void kill() const { server_.signal(SIGTERM); }

 private:
  std::string previousDisplay_;
  Process server_;
};

}  // namespace qel::test
