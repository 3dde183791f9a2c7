#include "Platform/SoundConverter.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <array>
#include <stdexcept>

namespace qel {
namespace {

constexpr int shortFilter = 8;

struct ContextDeleter {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
using Context = std::unique_ptr<SwrContext, ContextDeleter>;

int checked(int result) {
  if (result >= 0) return result;
  std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
  throw std::runtime_error(av_make_error_string(text.data(), text.size(), result));
}

class Resampler final : public SoundConverter {
 public:
  Resampler(Context context, int channels) : context_(std::move(context)), channels_(channels) {}

  StereoPlanes convert(std::span<const float> samples) override {
    const int frames = samples.size() / channels_;
    const int capacity = checked(swr_get_out_samples(context_.get(), frames));
    StereoPlanes planes{std::vector<float>(capacity), std::vector<float>(capacity)};
    const auto* input = reinterpret_cast<const std::uint8_t*>(samples.data());
    std::array output{reinterpret_cast<std::uint8_t*>(planes.left.data()),
                      reinterpret_cast<std::uint8_t*>(planes.right.data())};
    const int converted = checked(swr_convert(context_.get(), output.data(), capacity, &input, frames));
    planes.left.resize(converted);
    planes.right.resize(converted);
    return planes;
  }

 private:
  Context context_;
  int channels_;
};

}  // namespace

std::unique_ptr<SoundConverter> SoundConverter::create(SoundFormat source, int targetRate) {
  if (source.channels < 1 || source.sampleRate < 1) return nullptr;
  AVChannelLayout sourceLayout{}, stereo{};
  av_channel_layout_default(&sourceLayout, source.channels);
  av_channel_layout_default(&stereo, 2);
  SwrContext* allocated = nullptr;
  swr_alloc_set_opts2(&allocated, &stereo, AV_SAMPLE_FMT_FLTP, targetRate, &sourceLayout, AV_SAMPLE_FMT_FLT,
                      source.sampleRate, 0, nullptr);
  Context context(allocated);
  if (!context) return nullptr;
  av_opt_set_int(context.get(), "filter_size", shortFilter, 0);
  if (swr_init(context.get()) < 0) return nullptr;
  return std::make_unique<Resampler>(std::move(context), source.channels);
}

}  // namespace qel
