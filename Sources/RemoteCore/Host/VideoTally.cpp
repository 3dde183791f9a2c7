#include "RemoteCore/Host/VideoTally.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace qel {
namespace {

/// 0 for anything but a positive decimal number.
std::uint64_t numberFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  std::string_view text = value ? value : "";
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int64_t number = 0;
  const char* end = text.data() + text.size();
  return std::from_chars(text.data(), end, number).ptr == end && number > 0 ? number : 0;
}

}  // namespace

VideoTally::VideoTally() : simulatedFrameDropEvery_(numberFromEnvironment("QEL_TEST_DROP_FRAMES")) {}

bool VideoTally::simulatesLoss(bool keyframe) {
  ++transmittedFrameCount_;
  return !keyframe && simulatedFrameDropEvery_ > 0 && transmittedFrameCount_ % simulatedFrameDropEvery_ == 0;
}

}  // namespace qel
