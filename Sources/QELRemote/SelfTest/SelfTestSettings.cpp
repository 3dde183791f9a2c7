#include "QELRemote/SelfTest/SelfTestSettings.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>

namespace qel::selfTest {
namespace {

/// A sign and digits, nothing around them: " 2" is no number here.
int integerVariable(const char* name, int fallback) {
  static const QRegularExpression decimal(QStringLiteral("\\A[+-]?[0-9]+\\z"));
  const QString text = qEnvironmentVariable(name);
  bool isInteger = false;
  const int value = text.toInt(&isInteger, 10);
  return isInteger && decimal.match(text).hasMatch() ? value : fallback;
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
