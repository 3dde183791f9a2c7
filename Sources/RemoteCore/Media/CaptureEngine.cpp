/*
 * Runs a screen capture and, on request, a sound capture as one stream. `start` ends the previous
 * stream, builds the new one on the video queue and stores it under the lock. The stream's
 * callbacks share a live flag, which `stop` clears at once, while the teardown itself waits for
 * its turn on the video queue.
 */
#include "RemoteCore/Media/CaptureEngine.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <optional>

#include "Platform/Callback.h"
#include "Platform/Displays.h"

namespace qel {
namespace {

std::uint32_t chooseDisplay(std::uint32_t wanted) {
  const auto displays = listMonitors();
  if (displays.empty()) throw CaptureError::noDisplay();
  const auto isWanted = [wanted](const auto& display) { return display.id == wanted; };
  return std::ranges::any_of(displays, isWanted) ? wanted : displays.front().id;
}

int pictureSide(std::int64_t wanted) {
  // The lower bound turns 0 or a negative side into 2; the upper one keeps the cast from
  // overflowing.
  return static_cast<int>(std::clamp<std::int64_t>(wanted, 2, INT_MAX));
}

}  // namespace

CaptureError CaptureError::sckFailed(const std::string& reason) {
  return CaptureError("屏幕采集失败：" + reason);
}

CaptureError CaptureError::noDisplay() {
  return CaptureError("没有找到可共享的显示器");
}

CaptureError CaptureError::noPermission() {
  return CaptureError("缺少屏幕录制权限，请在系统设置中授权");
}

/// What one start has set going. It is made and dropped on the video queue, a moment after it has been
/// silenced.
struct CaptureEngine::Stream {
  // Shared with the callbacks, so they can still read it after the stream is gone.
  std::shared_ptr<std::atomic<bool>> isLive = std::make_shared<std::atomic<bool>>(true);
  std::shared_ptr<ScreenCapture> screen;
  std::optional<SoundCapture> sound;

  template <class Callback>
  auto whileLive(Callback callback) const {
    return [isLive = isLive, callback = std::move(callback)](auto&&... arguments) mutable {
      if (*isLive) callback(std::forward<decltype(arguments)>(arguments)...);
    };
  }
};

CaptureEngine::CaptureEngine() = default;

CaptureEngine::~CaptureEngine() {
  stop();
}

void CaptureEngine::start(std::uint32_t displayID, std::int64_t width, std::int64_t height, std::int64_t fps,
                          bool captureAudio) {
  // Comes before the checks, so a start that throws has ended the old capture all the same.
  stop();
  if (!ScreenCapture::isAvailable()) throw CaptureError::noPermission();
  // A rate below 1 counts as 1, which keeps the division from meeting zero.
  const ScreenCapture::Configuration configuration{
      .displayID = chooseDisplay(displayID),
      .size = {pictureSide(width), pictureSide(height)},
      .minimumFrameInterval = Duration(1s) / std::max<std::int64_t>(fps, 1)};

  // On the queue, so that the stream is stored before it can report anything.
  videoQueue_.wait([&] {
    auto stream = std::make_unique<Stream>();
    startScreen(*stream, configuration);
    if (captureAudio && onAudioBuffer) stream->sound.emplace(audioQueue_, stream->whileLive(onAudioBuffer));
    // The lock covers just the hand-over, so `stop` and `isRunning` need not wait while the
    // capture is being set up.
    const std::lock_guard guard(lock_);
    stream_ = std::move(stream);
  });
}

void CaptureEngine::startScreen(Stream& stream, const ScreenCapture::Configuration& configuration) {
  const auto onFrame = [deliver = onVideoFrame](PixelBufferRef picture, Instant taken) {
    notify(deliver, std::move(picture), taken.time_since_epoch());
  };
  // The stream is given up before the report, so the handler doesn't find it still stored.
  auto onStopped = weakly(this, [this, report = onError](const std::string& reason) {
    stop();
    notify(report, reason);
  });
  try {
    stream.screen = ScreenCapture::start(videoQueue_, configuration,
                                         {stream.whileLive(onFrame), stream.whileLive(onStopped)});
  } catch (const std::runtime_error& error) {
    throw CaptureError::sckFailed(error.what());
  }
}

void CaptureEngine::stop() {
  const std::lock_guard guard(lock_);
  if (!stream_) return;
  *stream_->isLive = false;
  // The task owns the stream, not the engine, so it can run after the engine is destroyed. Posting
  // also keeps a video callback that calls `stop` from destroying the stream it is running in.
  videoQueue_.post([stream = std::shared_ptr(std::move(stream_))]() mutable { stream.reset(); });
}

bool CaptureEngine::isRunning() const {
  const std::lock_guard guard(lock_);
  return stream_ != nullptr;
}

}  // namespace qel
