/*
 * Each question and request goes straight to the platform layer, so an answer holds for the moment
 * of the call.
 */
#include "RemoteCore/Media/Permissions.h"

#include "Platform/Privacy.h"
#include "Platform/ScreenCapture.h"

namespace qel::Permissions {

bool hasScreenRecording() {
  return ScreenCapture::isAvailable();
}

bool hasAccessibility() {
  return privacy::canPostEvents();
}

void openScreenRecordingSettings() {
  privacy::openSettings(privacy::Section::screenCapture);
}

void openAccessibilitySettings() {
  privacy::openSettings(privacy::Section::accessibility);
}

}  // namespace qel::Permissions
