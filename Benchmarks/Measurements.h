#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/Clock.h"
#include "Platform/PixelBuffer.h"

// Each prints one line of name=value pairs.
namespace qel::bench {

/// Scrolls the page on one display and times its frames on the other; then stops it, and a second later
/// compares the two displays.
void measureStream(const std::string& sharedDisplay, const std::string& viewingDisplay, int seconds, int fps);
/// Shows the page, says "ready", and prints the time of day at which it appears on the other display.
void measureFirstPicture(const std::string& sharedDisplay, const std::string& viewingDisplay);
/// Only shows the page, scrolling or (at 0 frames a second) still.
void showPage(const std::string& display, int seconds, int fps);

/// What converting, encoding, decoding and converting back cost, with no screen, queue or network between.
void measureFloor(PixelSize size, int megabits);
/// The same through the program's engines, from the screen on.
void measureEngines(const std::string& display, int megabits);

/// In milliseconds; -1 of nothing.
double percentile(std::vector<Duration> times, double fraction);

/// Calls `work` with the numbers from 1 on, at the given rate.
void atRate(int fps, int seconds, const std::function<void(int frame)>& work);

}  // namespace qel::bench
