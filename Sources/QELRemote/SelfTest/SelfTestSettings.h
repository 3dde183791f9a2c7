#pragma once

#include <cstdint>
#include <string>

#include "RemoteCore/Host/HostSettings.h"

// What the QEL_TEST_* environment variables ask of the self test.
namespace qel::selfTest {

inline constexpr std::uint64_t mebibyte = 1024 * 1024;
inline constexpr char loopbackAddress[] = "127.0.0.1";

struct FileSizes {
  std::uint64_t upload;
  std::uint64_t download;
};

HostSettings testSettings();
FileSizes testFileSizes();
std::string testHostAddress();

}  // namespace qel::selfTest
