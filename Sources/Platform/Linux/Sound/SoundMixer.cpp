#include "Platform/Linux/Sound/SoundMixer.h"

#include <algorithm>

namespace qel {
namespace {

// Two devices never run at quite the same rate, and the faster one must not pile up delay.
constexpr std::size_t maxBacklog = 25 * SoundMixer::blockSamples;

}  // namespace

void SoundMixer::add(SourceID id, std::span<const float> samples) {
  auto& source = sources_[id];
  if (source.samples.size() > maxBacklog) source.samples.clear();
  source.samples.insert(source.samples.end(), samples.begin(), samples.end());
  source.isAwaited = true;
}

void SoundMixer::remove(SourceID id) {
  if (const auto found = sources_.find(id); found != sources_.end()) found->second.isAwaited = false;
}

std::optional<SoundBuffer> SoundMixer::nextBlock(Instant now) {
  while (isBlockDue(now)) {
    auto block = mix();
    if (std::ranges::any_of(block, [](float sample) { return sample != 0; })) {
      silentBlocksLeft_ = silentBlocksKept;
    } else if (silentBlocksLeft_ > 0) {
      --silentBlocksLeft_;
    } else {
      continue;
    }
    return SoundBuffer{desktopSoundFormat, std::move(block)};
  }
  return std::nullopt;
}

bool SoundMixer::isBlockDue(Instant now) {
  std::erase_if(sources_,
                [](const auto& entry) { return !entry.second.isAwaited && entry.second.samples.empty(); });
  const auto isShort = [](const auto& entry) {
    return entry.second.isAwaited && entry.second.samples.size() < blockSamples;
  };
  if (std::ranges::all_of(sources_, isShort)) {
    waitingSince_.reset();
    return false;
  }
  if (std::ranges::any_of(sources_, isShort)) {
    if (!waitingSince_) waitingSince_ = now;
    if (now - *waitingSince_ < patience) return false;
    for (auto& entry : sources_) {
      if (isShort(entry)) entry.second.isAwaited = false;
    }
  }
  waitingSince_.reset();
  return true;
}

std::vector<float> SoundMixer::mix() {
  std::vector<float> block(blockSamples);
  for (auto& [id, source] : sources_) {
    const auto end = source.samples.begin() + std::min(source.samples.size(), blockSamples);
    std::transform(source.samples.begin(), end, block.begin(), block.begin(), std::plus());
    source.samples.erase(source.samples.begin(), end);
  }
  return block;
}

}  // namespace qel
