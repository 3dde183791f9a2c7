/*
 * Reads and writes the host's settings under the keys below. Loading checks stored numbers before
 * use and gives a default for those that don't fit, while storing writes the values as they are.
 * The preferred display has its own function, so saving the other settings leaves it untouched.
 */
#include "QELRemote/Models/StoredHostSettings.h"

#include <algorithm>
#include <utility>

#include "Platform/Settings.h"

namespace qel {
namespace {

constexpr auto qualityKey = "qel.quality";
constexpr auto fpsKey = "qel.fps";
constexpr auto codecKey = "qel.codec";
constexpr auto audioKey = "qel.audio";
constexpr auto clipboardKey = "qel.clipboard";
constexpr auto incomingFilesKey = "qel.incomingFiles";
constexpr auto displayKey = "qel.display";

/// The one of `choices` whose number is stored under the key.
template <class Choices, class Choice>
Choice storedChoice(const char* key, const Choices& choices, Choice fallback) {
  // A missing number equals no choice, so it ends in the fallback just as an unknown one does: a
  // stored frame rate of 45 gives 60.
  const auto stored = Settings().integer(key);
  const auto found =
      std::ranges::find_if(choices, [&](Choice choice) { return stored == static_cast<int>(choice); });
  return found == choices.end() ? fallback : *found;
}

std::optional<std::uint32_t> storedDisplay() {
  const auto stored = Settings().integer(displayKey).value_or(0);
  // Zero means no preference. The range check comes before the narrowing, so a stored -1 gives
  // nullopt and not 4294967295.
  if (stored == 0 || !std::in_range<std::uint32_t>(stored)) return std::nullopt;
  return stored;
}

}  // namespace

HostSettings loadHostSettings() {
  const Settings store;
  return {
      .quality = storedChoice(qualityKey, allQualityPresets, QualityPreset::high),
      .fps = storedChoice(fpsKey, frameRates, 60),
      .audioEnabled = store.boolean(audioKey).value_or(true),
      .clipboardEnabled = store.boolean(clipboardKey).value_or(true),
      .allowIncomingFiles = store.boolean(incomingFilesKey).value_or(true),
      .preferredDisplayID = storedDisplay(),
      .codecPreference = storedChoice(codecKey, allCodecPreferences, CodecPreference::automatic),
  };
}

void storeHostSettings(const HostSettings& settings) {
  const Settings store;
  // The enumerator's number is what is stored, so renumbering the presets would change the meaning
  // of settings already saved.
  store.setInteger(qualityKey, static_cast<int>(settings.quality));
  store.setInteger(fpsKey, settings.fps);
  store.setInteger(codecKey, static_cast<int>(settings.codecPreference));
  store.setBoolean(audioKey, settings.audioEnabled);
  store.setBoolean(clipboardKey, settings.clipboardEnabled);
  store.setBoolean(incomingFilesKey, settings.allowIncomingFiles);
}

void storePreferredDisplay(std::uint32_t displayID) {
  Settings().setInteger(displayKey, displayID);
}

}  // namespace qel
