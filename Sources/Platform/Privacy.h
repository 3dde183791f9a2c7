#pragma once

/// Usable from any thread.
namespace qel::privacy {

enum class Section { screenCapture, accessibility };

/// Whether the desktop accepts input events from a program.
bool canPostEvents();

/// Opens the desktop's settings program, if it has one. Returns at once and reports no failure.
void openSettings(Section section);

}  // namespace qel::privacy
