#include "QELRemote/SelfTest/SelfTestSettings.h"

#include <QString>
#include <algorithm>

namespace qel::selfTest {
namespace {

int integerVariable(const char* name, int fallback) {
  bool isInteger = false;
  const int value = qEnvironmentVariable(name).toInt(&isInteger);
  return isInteger ? value : fallback;
}

CodecPreference testCodec() {
  const QString name = qEnvironmentVariable("QEL_TEST_CODEC").toLower();
  if (name.contains("264")) return CodecPreference::h264;
  return name.contains("hevc") ? CodecPreference::hevc : CodecPreference::automatic;
}

}  // namespace

HostSettings testSettings() {
  return {
      .quality = qualityPresetFrom(integerVariable("QEL_TEST_QUALITY", -1)).value_or(QualityPreset::balanced),
      .fps = integerVariable("QEL_TEST_FPS", 60),
      .audioEnabled = true,
      .clipboardEnabled = true,
      .allowIncomingFiles = true,
      .codecPreference = testCodec()};
}

FileSizes testFileSizes() {
  const int megabytes = integerVariable("QEL_TEST_FILE_MB", 0);
  if (megabytes < 1) return {3 * mebibyte, 2 * mebibyte};
  return {megabytes * mebibyte, std::max(megabytes / 2, 1) * mebibyte};
}

std::string testHostAddress() {
  return qEnvironmentVariable("QEL_TEST_HOST", loopbackAddress).toStdString();
}

}  // namespace qel::selfTest
