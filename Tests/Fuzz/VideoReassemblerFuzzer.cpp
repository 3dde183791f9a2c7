// Frames come out whole and in unbroken runs from a keyframe on, memory stays bounded, and whatever has gone
// before, the stream comes back.

#include "Fuzz/ChunkScript.h"
#include "RemoteCore/Client/VideoReassembler.h"

namespace qel::fuzz {
namespace {

constexpr std::uint64_t token = 0x1122334455667788;
enum Flag : std::uint8_t { keyframe = 1, spoiled = 2, newDecoder = 4, busyDecoder = 8, badTime = 16 };

// Plays runs into the reassembler and keeps a model of the decoder beside it: decoded_ is the
// header of the last frame it took, empty while only a keyframe may come next.
class Controller {
 public:
  void perform(const ChunkRun& run) {
    pause(run.pauseCentiseconds * 10ms);
    // lastRequestAt_ outlives a restart, so the spacing of requests is checked across new decoders
    // too.
    if (run.flags & newDecoder) {
      reassembler_.restart(now_);
      decoded_.reset();
    }
    // A bad time is all ones, at or above 1 << 63, so receive() fails if such a frame ever comes
    // out.
    const VideoPacketHeader header{.keyframe = (run.flags & keyframe) != 0,
                                   .frameID = run.id,
                                   .ptsMicros = run.flags & badTime ? ~0ull : run.detail,
                                   .token = token};
    sendRun(run, header, run.flags & spoiled,
            [&](ByteSpan datagram) { receive(datagram, run.flags & busyDecoder); });
  }

  /// The host goes on from any number, with times later than all before, and answers a request.
  void requireRecovery(std::uint32_t id) {
    pause(1s);
    std::uint64_t time = 1ull << 32;
    const auto send = [&](bool isKeyframe) {
      // Each frame gets a time of its own, so a match in decoded_ proves that this very frame came
      // out.
      const VideoPacketHeader header{isKeyframe, ++id, ++time, 0, 1, token};
      receive(ByteWriter().raw(header.encode()).raw(chunkOf(id, 1, 0)).data(), false);
      return decoded_ && decoded_->ptsMicros == time;
    };
    // A delta frame taken at once means that id already continued the run, so there is nothing to
    // recover from.
    if (send(false)) return;
    const auto lostAt = now_;
    // Longer than the 400ms between requests, so one held back by the throttle still has time to
    // come out.
    pause(500ms);
    require(lastRequestAt_ >= lostAt, "a broken run asks for a keyframe");
    require(send(true) && send(false), "the stream goes on from the next keyframe");
    pause(1s);
    require(lastRequestAt_ < now_, "a sound stream asks for nothing");
  }

 private:
  // Time is simulated and moves only here, so a pause costs no real waiting.
  void pause(Duration duration) {
    reassembler_.trim(now_ += duration);
    takeRequest();
  }

  void receive(ByteSpan datagram, bool isDecoderBusy) {
    const auto frame = reassembler_.receive(datagram, now_);
    if (frame && isDecoderBusy) {
      // The frame never reaches the decoder, so the next one out must be a keyframe.
      reassembler_.noteFrameSkipped();
      decoded_.reset();
    } else if (frame) {
      const auto& header = frame->header;
      require(header.keyframe || (decoded_ && header.frameID == decoded_->frameID + 1),
              "the run is unbroken");
      require(frame->data == payloadOf(header.frameID, header.chunkCount),
              "a frame is its own chunks in order");
      require(header.ptsMicros < 1ull << 63, "its time is not negative");
      decoded_ = header;
    }
    requireBounded(reassembler_);
    takeRequest();
  }

  void takeRequest() {
    if (!reassembler_.takeKeyframeRequest(now_)) return;
    require(!lastRequestAt_ || now_ - *lastRequestAt_ > 400ms, "requests are throttled");
    lastRequestAt_ = now_;
  }

  VideoReassembler reassembler_{token};
  Instant now_;
  std::optional<VideoPacketHeader> decoded_;
  std::optional<Instant> lastRequestAt_;
};

}  // namespace

std::vector<Bytes> seeds() {
  // Between them the scripts cover a restart, a step in frame number from 0xFFFFFFFF to 0, large
  // frames and many small ones.
  std::vector<ChunkRun> crowd, bulk;
  for (std::uint32_t id = 1; id <= 3; ++id) bulk.push_back({ChunkRun::bulk, 0, id, id, 8191, 0, 8190});
  for (std::uint32_t id = 1; id <= 26; ++id) crowd.push_back({.id = id, .chunkCount = 2});
  return {scriptOf({{keyframe | newDecoder, 0, 1, 10, 3, 0, 3},
                    {0, 1, 2, 20, 2, 1},
                    {0, 1, 2, 20, 2, 0},
                    {0, 1, 4, 40}}),
          scriptOf({{keyframe, 0, 0xFFFFFFFF, 10}, {0, 0, 0, 20}, {keyframe, 50, 5000, 5}, {0, 0, 2, 30}}),
          scriptOf(bulk), scriptOf(crowd)};
}

void run(ByteSpan input) {
  const auto runs = runsOf(input, 25'000);
  if (runs.empty()) return;
  Controller controller;
  for (const auto& run : runs) controller.perform(run);
  // The input itself picks where the host goes on. An id of 0xFFFFFFFF makes the first frame
  // number 0.
  controller.requireRecovery(runs.front().id ^ runs.back().detail);
}

}  // namespace qel::fuzz
