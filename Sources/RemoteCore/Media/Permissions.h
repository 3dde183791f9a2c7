#pragma once

/// What the desktop lets this process do. Nothing is cached and nothing prompts; usable from any thread.
namespace qel::Permissions {

bool hasScreenRecording();
bool hasAccessibility();

void openScreenRecordingSettings();
void openAccessibilitySettings();

}  // namespace qel::Permissions
