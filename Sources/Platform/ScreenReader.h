#pragma once

#include <string>

/// Assistive technology. Main thread only.
namespace qel::screenReader {

/// Whether the user is working with a screen reader now.
bool isRunning();

/// Has the text read out, if anything listens.
void announce(const std::string& text);

}  // namespace qel::screenReader
