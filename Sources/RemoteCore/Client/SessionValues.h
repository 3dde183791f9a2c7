#pragma once

#include <string>

// What the service keeps from one session to the next.
namespace qel {

struct HostInfo {
  std::string name;
  bool audioEnabled = true;
  bool clipboardEnabled = true;
};

struct ClientPreferences {
  bool clipboardEnabled = true;
  bool isMuted = false;
  float volume = 0.8f;
};

}  // namespace qel
