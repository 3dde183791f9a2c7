/*
 * Runs the encoder and decoder for H.264 and HEVC against each other and against the ffmpeg
 * program, so that an error which both of our sides share still shows. Pictures go through
 * Encoding, which collects parameter sets and frames, and then through a Decoding built from those
 * sets. Frames hold their units with lengths in front, while ffmpeg reads and writes start codes,
 * so the tests convert between the two. Further tests cover damaged input, invalidation, settings
 * and the credit that limits encoding.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>

#include "CodecFixture.h"
#include "RemoteCore/Media/EncodeCredit.h"
#include "RemoteCore/Media/NalUnits.h"
#include "Support/Canvas.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using testing::StrEq;
using testing::ThrowsMessage;

// A height of 270 is no multiple of 16, so the coded picture is larger and has to be cropped.
constexpr PixelSize size{480, 270};

class VideoCodecTest : public testing::TestWithParam<VideoCodec> {
 protected:
  struct Clip {
    VideoFormat format;
    Bytes frame;
  };

  static bool isHEVC() { return GetParam() == VideoCodec::hevc; }
  static std::string container() { return isHEVC() ? "hevc" : "h264"; }

  /// One frame of green, encoded by the ffmpeg program.
  static Clip clipByFFmpeg(const std::string& frameSize, const std::string& options) {
    const auto result = shell(fmt::format(
        "ffmpeg -v error -f lavfi -i color=0x30c050:s={},format=rgb24 -frames 1 -c:v {} -preset ultrafast {} "
        "-f {} -",
        frameSize, isHEVC() ? "libx265 -x265-params log-level=none" : "libx264", options, container()));
    EXPECT_EQ(result.status, 0);
    const auto units = nal::splitAtStartCodes(asBytes(result.output));
    // The parameter sets stay in the frame and are also copied into the format, which has neither
    // width nor height set here.
    Clip clip{{.codec = GetParam()}, nal::joinWithLengths(units)};
    for (const ByteSpan unit : units) {
      if (nal::kindOf(GetParam(), unit) != nal::Kind::other)
        clip.format.parameterSets.push_back(toBytes(unit));
    }
    return clip;
  }
};

INSTANTIATE_TEST_SUITE_P(, VideoCodecTest, testing::Values(VideoCodec::h264, VideoCodec::hevc),
                         [](const auto& info) { return info.param == VideoCodec::hevc ? "HEVC" : "H264"; });

TEST_P(VideoCodecTest, EachPictureComesThroughBeforeTheNextGoesIn) {
  Encoding encoding(GetParam(), size);
  ASSERT_EQ(encoding.encoder->codec(), GetParam());
  std::optional<Decoding> decoding;
  for (const std::uint32_t color : {0xff0000, 0x00ff00, 0x0000ff, 0x000000, 0xffffff, 0x906030}) {
    const EncodedVideoFrame frame = encoding.encode(solidPicture(size, color), Duration(2s) / 3);
    // Two thirds of a second are 666,666.67 microseconds, so the time must be rounded and not cut
    // off.
    EXPECT_EQ(frame.ptsMicros, 666'667);
    // The format is known only after the first picture has been encoded.
    if (!decoding) decoding.emplace(encoding.formats.at(0));
    // Times near the upper limit that differ by color must come back unchanged.
    const PixelBufferRef picture = decoding->decode(frame.data, INT64_MAX - color);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), size);
    EXPECT_EQ(decoding->pictureTime, INT64_MAX - color);
    // The last pixel lies next to the cropped edge, where a wrong size or stride would show.
    EXPECT_PRED3(isNear, picture->colorAt(479, 269), color, 5);
  }
  // The encoder reports a picture as finished before it hands over the frame, and gives the
  // parameter sets once, ahead of the first frame.
  EXPECT_EQ(encoding.calls, "fpefefefefefe");
  // HEVC has a video parameter set besides the sequence and picture sets of H.264.
  EXPECT_THAT(encoding.formats[0].parameterSets, SizeIs(isHEVC() ? 3 : 2));
}

TEST_P(VideoCodecTest, KeyframesComeWhenForcedOrDueAndDecodeAlone) {
  // At 2 frames a second, twice the frame rate is 4 frames, which keeps the test short.
  Encoding encoding(GetParam(), size, 2);
  std::string kinds;
  const auto encode = [&](Duration pts) {
    const auto picture = textPicture(size, kinds.size());
    const EncodedVideoFrame frame = encoding.encode(picture, pts);
    kinds += frame.keyframe ? 'K' : '.';
    if (!frame.keyframe) return;
    // A new decoder has seen no earlier frame, so a good picture proves that the keyframe stands
    // alone.
    const PixelBufferRef decoded = Decoding(encoding.formats.at(0)).decode(frame.data);
    EXPECT_TRUE(decoded && psnr(*picture, *decoded) > 30) << kinds;
  };
  encode(0ms);
  encode(10ms);
  encoding.encoder->forceKeyframe();
  // Two requests before the next picture must give one keyframe, not two.
  encoding.encoder->forceKeyframe();
  // The forced keyframe is at 20 ms. The fourth frame after it, at 60 ms, is due by count. The one
  // at 2059 ms is 1999 ms later and not yet due, the one at 2060 ms is.
  for (const auto pts : {20ms, 30ms, 40ms, 50ms, 60ms, 2059ms, 2060ms}) encode(pts);
  EXPECT_EQ(kinds, "K.K...K.K") << "forced once, after twice the frame rate in frames, after two seconds";
  EXPECT_THAT(encoding.formats, SizeIs(1));
}

TEST_P(VideoCodecTest, KeepsToItsRateAndSharpensAPictureThatIsRepeated) {
  constexpr std::int64_t bitrate = 2'000'000;  // per pixel, what the default quality gives a 1080p screen
  Encoding encoding(GetParam(), size, 60, bitrate);
  std::size_t bytes = 0;
  for (int page = 0; page < 60; ++page) bytes += encoding.encode(textPicture(size, page)).data.size();
  // Sixty pictures at 60 frames a second are one second, 250,000 bytes at this rate. A quarter
  // more is tolerated, 312,500 bytes.
  EXPECT_LE(bytes, bitrate / 8 * 1.25);

  // This is the last page of the loop above, so frame 59 is its first encoding and the repeats
  // follow directly.
  const auto still = textPicture(size, 59);
  for (int repeat = 0; repeat < 25; ++repeat) encoding.encode(still);
  Decoding decoding(encoding.formats.at(0));
  std::vector<PixelBufferRef> pictures;
  // Later frames build on earlier ones, so one decoder takes them in order from the start.
  for (const EncodedVideoFrame& frame : encoding.frames) pictures.push_back(decoding.decode(frame.data));
  ASSERT_THAT(decoding.errors, ElementsAre());
  // Ten decibels more mean a tenth of the squared error.
  EXPECT_GT(psnr(*still, *pictures.back()), psnr(*still, *pictures[59]) + 10);
}

TEST_P(VideoCodecTest, TheFFmpegProgramDecodesOurFrames) {
  Encoding encoding(GetParam(), size);
  const std::uint32_t colors[] = {0x101010, 0x906030, 0x20c0f0};
  for (const std::uint32_t color : colors) encoding.encode(solidPicture(size, color));

  // The file has no other place for the parameter sets, so they go before the first frame. The
  // spans point into the encoding, which has to outlive them.
  std::vector<ByteSpan> units(encoding.formats[0].parameterSets.begin(),
                              encoding.formats[0].parameterSets.end());
  for (const EncodedVideoFrame& frame : encoding.frames)
    std::ranges::copy(nal::splitAtLengths(frame.data).value(), std::back_inserter(units));
  const auto file = std::filesystem::temp_directory_path() / "clip";
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // ffprobe opens it.
  std::ofstream(file) << asText(nal::joinWithStartCodes(units).value());

  const std::string input = fmt::format("-v error -f {} -i {}", container(), file.string());
  EXPECT_THAT(shell("ffprobe -show_streams " + input).output,
              HasSubstr(isHEVC() ? "profile=Main\n" : "profile=High\n"));
  // Cropping leaves one pixel of four bytes from each of the three pictures.
  const std::string pixels = shell("ffmpeg " + input + " -vf format=bgra,crop=1:1 -f rawvideo -").output;
  ASSERT_THAT(pixels, SizeIs(3 * 4));
  for (int index = 0; index < 3; ++index)
    EXPECT_PRED3(isNear, reinterpret_cast<const std::uint32_t*>(pixels.data())[index], colors[index], 5);
}

TEST_P(VideoCodecTest, WeDecodeTheFFmpegProgramsFramesInTheColorsTheyDescribe) {
  // The scale filter and the colorspace option use different names for the same matrix.
  const std::pair<const char*, const char*> matrices[] = {
      {"bt601", "smpte170m"}, {"bt709", "bt709"}, {"bt2020", "bt2020nc"}};
  for (const auto& [matrix, tag] : matrices) {
    for (const char* range : {"tv", "pc"}) {
      const Clip clip = clipByFFmpeg(
          "322x182",
          fmt::format("-vf scale=out_color_matrix={0}:out_range={1},format=yuv420p -colorspace {2} "
                      "-color_range {1} -bf 0 -qp 4",
                      matrix, range, tag));
      // Apart from the codec the format holds just the parameter sets, so matrix and range must be
      // learned from the stream. Taking a wrong one would shift the green.
      const PixelBufferRef picture = Decoding(clip.format).decode(clip.frame);
      ASSERT_TRUE(picture);
      // The picture is drawn at its own size, reduced and enlarged, the last two with odd sides.
      for (const PixelSize shown : {picture->size(), PixelSize{101, 57}, PixelSize{999, 563}}) {
        std::vector<std::uint32_t> pixels(shown.width * shown.height);
        picture->renderRGB(reinterpret_cast<std::uint8_t*>(pixels.data()), 4 * shown.width, shown);
        EXPECT_PRED3(isNear, pixels.back(), 0x30c050, 4) << matrix << " " << range;
        // The buffer starts as zeros, so full opacity shows that the drawing reached the last
        // pixel and set its alpha.
        EXPECT_EQ(pixels.back() >> 24, 0xffu);
      }
    }
  }
}

TEST_P(VideoCodecTest, RefusesParameterSetsThatAreMissingBrokenOrAbsurd) {
  const Clip sane = clipByFFmpeg("64x64", "-pix_fmt yuv420p");
  const Clip huge = clipByFFmpeg("4112x64", "-pix_fmt yuv420p");
  const auto& sets = sane.format.parameterSets;
  // The sequence set comes just before the picture set: index 0 of two for H.264, index 1 of three
  // for HEVC.
  const std::size_t sequence = sets.size() - 2;

  auto truncated = sets, smuggling = sets;
  truncated[sequence].resize(5);
  // A start code and a second sequence set are hidden in the last set. A parser that looks for
  // start codes would find a set that was not listed.
  smuggling.back().insert(smuggling.back().end(), {0, 0, 1});
  std::ranges::copy(huge.format.parameterSets[sequence], std::back_inserter(smuggling.back()));
  // The cases run from no sets, empty ones and noise to a missing picture set. The last three are
  // well formed, but describe 4112 pixels of width instead of 64, full color resolution, or 10
  // bits.
  const std::vector<Bytes> cases[] = {{},
                                      {{}, {}},
                                      {Bytes(40, 0xff)},
                                      {sets.begin(), sets.end() - 1},
                                      truncated,
                                      smuggling,
                                      huge.format.parameterSets,
                                      clipByFFmpeg("64x64", "-pix_fmt yuv444p").format.parameterSets,
                                      clipByFFmpeg("64x64", "-pix_fmt yuv420p10le").format.parameterSets};
  for (const auto& parameterSets : cases) {
    EXPECT_THAT(([&] {
                  VideoDecoder::create({GetParam(), 64, 64, parameterSets});
                }),
                ThrowsMessage<VideoDecoderError>(StrEq("视频参数解析失败 (-1)")))
        << &parameterSets - cases;
  }

  // The clip keeps its parameter sets in the frame, so this frame brings a sequence set for a
  // width of 4112 to a decoder made for 64.
  const PixelBufferRef picture = Decoding(sane.format).decode(huge.frame);
  EXPECT_TRUE(!picture || picture->width() == 64) << "sets inside a frame must not replace the checked ones";
}

TEST_P(VideoCodecTest, CorruptFramesGiveErrorsAndTheNextKeyframeRecovers) {
  Encoding encoding(GetParam(), size);
  const auto original = textPicture(size, 1);
  const Bytes keyframe = encoding.encode(original).data;
  const Bytes following = encoding.encode(textPicture(size, 2)).data;
  Decoding decoding(encoding.formats.at(0));

  // An empty frame gives no picture, but does not count as an error either.
  EXPECT_FALSE(decoding.decode({}));
  EXPECT_THAT(decoding.errors, ElementsAre());

  auto units = nal::splitAtLengths(keyframe).value();
  // Half of the last unit is cut away and the lengths are written anew, so the framing is right
  // and the damage lies in the coded picture.
  units.back() = units.back().first(units.back().size() / 2);
  // In turn: too few bytes for a length, a length far beyond the data, a last unit one byte short,
  // and the halved unit.
  const Bytes cases[] = {{0, 0},
                         {0xff, 0xff, 0xff, 0xff, 1},
                         {keyframe.begin(), keyframe.end() - 1},
                         nal::joinWithLengths(units)};
  for (const Bytes& frame : cases) {
    EXPECT_FALSE(decoding.decode(frame)) << &frame - cases;
    // Taking the errors out empties the list, so each case must give exactly one error of its own.
    EXPECT_THAT(std::exchange(decoding.errors, {}), ElementsAre(HasSubstr("失败 (-")));
  }

  // The fixed seed repeats the same damage in each run, so a failure can be reproduced.
  std::mt19937 random(1);
  for (int round = 0; round < 200; ++round) {
    Bytes damaged = round % 2 ? following : keyframe;
    // The first of the four hits falls within the first 24 bytes, where the first length stands,
    // and the others fall anywhere. What comes out does not matter here, as long as the decoder
    // survives it.
    for (int hit = 0; hit < 4; ++hit) damaged[random() % (hit == 0 ? 24 : damaged.size())] = random();
    decoding.decode(damaged);
  }
  const PixelBufferRef picture = decoding.decode(keyframe);
  // Comparing with a new decoder, pixel by pixel, shows that the damage left nothing behind.
  EXPECT_TRUE(picture && picture->hasSamePixelsAs(*Decoding(encoding.formats[0]).decode(keyframe)));
}

TEST(VideoEncoder, RoundsItsSettingsAndKeepsSoftwareHEVCForThoseWhoAsk) {
  // Odd sides are rounded down to even ones, 0 frames a second becomes 1, and the bitrate is
  // raised to a million.
  const auto encoder = VideoEncoder::create(1921, 1081, 0, 500'000, VideoCodec::h264);
  EXPECT_EQ(std::tuple(encoder->width(), encoder->height(), encoder->fps(), encoder->bitrate()),
            std::tuple(1920, 1080, 1, 1'000'000));
  // Sides of 1 and 0 become 2 each, so the encoder falls back to H.264 although software HEVC was
  // allowed.
  EXPECT_EQ(VideoEncoder::create(1, 0, 60, 0, VideoCodec::hevc, true)->codec(), VideoCodec::h264)
      << "no HEVC encoder takes 2 by 2 pixels";
  // When no encoder takes the size, the result is null and not an exception.
  EXPECT_FALSE(VideoEncoder::create(1 << 20, 1 << 20, 60, 0, VideoCodec::hevc));
  // With a graphics device present, a hardware HEVC encoder might be found, so the fallback is
  // checked only without one.
  if (!std::filesystem::exists("/dev/dri") && !std::filesystem::exists("/dev/nvidiactl")) {
    EXPECT_EQ(VideoEncoder::create(640, 480, 60, 0, VideoCodec::hevc)->codec(), VideoCodec::h264);
  }
}

TEST(VideoEncoder, OnlyReturnsTheCreditOnceInvalidated) {
  Encoding encoding(VideoCodec::h264, size);
  encoding.encoder->invalidate();
  encoding.encoder->encode(solidPicture(size, 0), {});
  ASSERT_TRUE(waitUntil([&] { return !encoding.calls.empty(); }));
  // The first report ends the wait above. This pause gives a frame or parameter sets that should
  // not come the time to show up.
  runFor(100ms);
  EXPECT_EQ(encoding.calls, "f");
}

TEST(VideoDecoder, ThrottlesErrorsTellsOfABacklogAndFallsSilentOnceInvalidated) {
  Encoding encoding(VideoCodec::h264, size);
  const Bytes keyframe = encoding.encode(solidPicture(size, 0)).data;
  Decoding decoding(encoding.formats.at(0), 1h);
  // With an interval of an hour, three failures in a row must give a single report.
  for (int round = 0; round < 3; ++round) decoding.decode({1});
  EXPECT_THAT(decoding.errors, SizeIs(1));

  std::promise<void> resume;
  // The callback blocks on a shared future, so the decoder is stuck at its first picture and the
  // frames queued after it pile up. The original callback is kept for later.
  const auto collect = std::exchange(decoding.decoder->onDecodedFrame,
                                     [resumed = resume.get_future().share()](auto, auto) { resumed.wait(); });
  for (int frame = 0; frame < 20; ++frame) decoding.decoder->decode(keyframe, 0, true);
  EXPECT_TRUE(decoding.decoder->isFallingBehind());
  // Once set, the future stays ready, so the pictures that follow do not block.
  resume.set_value();
  decoding.decoder->waitUntilIdle();
  EXPECT_FALSE(decoding.decoder->isFallingBehind());

  // With the original callback back in place, a missing picture must be due to invalidate() and
  // not to the replaced callback.
  decoding.decoder->onDecodedFrame = collect;
  decoding.decoder->invalidate();
  EXPECT_FALSE(decoding.decode(keyframe));
}

TEST(EncodeCredit, NeverGivesMoreThanItsLimit) {
  // A limit of 0 still allows one picture, since otherwise nothing could ever be encoded.
  for (const auto& [limit, expected] : {std::pair(3, 3), std::pair(0, 1)}) {
    EncodeCredit credit(limit);
    // A release without an acquire before it must not raise the credit above the limit.
    credit.release();
    int given = 0;
    while (credit.acquire()) ++given;
    EXPECT_EQ(given, expected);
    // With the credit used up, one release makes room for one more.
    credit.release();
    EXPECT_TRUE(credit.acquire());
  }
}

}  // namespace
}  // namespace qel::test
