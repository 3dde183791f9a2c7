// Whatever a peer writes on the file connection, only whole files remain, in the receive folder and nowhere
// else, and nothing that was there is touched. Input: what the peer writes.

#include <unistd.h>

#include <fstream>
#include <map>
#include <set>

#include "Fuzz/Harness.h"
#include "RemoteCore/Transfer/FileExchange.h"

namespace qel::fuzz {
namespace {

namespace fs = std::filesystem;
using enum MessageType;

constexpr auto earlierName = "earlier.txt";
constexpr auto earlierText = "precious";

/// The contents of the files that arrive whole, worked out without a disk.
std::multiset<std::string> expectedFiles(const std::vector<Message>& messages) {
  // A transfer that has begun: the size it announced and the data so far.
  struct Open {
    std::uint64_t size;
    std::string data;
  };
  std::map<std::uint32_t, Open> open;
  std::multiset<std::string> whole;
  for (const auto& [type, payload] : messages) {
    const auto id = TransferPayload::id(payload);
    // A begin for an id that is already open replaces that transfer and drops its data, unless it
    // is refused, in which case the old one stays.
    if (const auto begin = type == fileBegin ? TransferPayload::decodeBegin(payload) : std::nullopt) {
      // Of nine begins with different ids, the ninth is refused because eight are open. Its chunks
      // and its end are then skipped like those of any unknown id.
      const bool isRefused = begin->size > TransferPayload::maxFileBytes || open.size() == 8;
      if (!isRefused) open[*id] = {begin->size, ""};
    } else if (!id || !open.contains(*id)) {
      continue;
    } else if (type == fileChunk) {
      // The first four bytes of a chunk's payload are the transfer's id.
      open[*id].data += asText(payload).substr(4);
    } else if (type == fileEnd && open[*id].data.size() == open[*id].size) {
      whole.insert(open[*id].data);
    }
    if (type == fileEnd || type == fileCancel) open.erase(*id);
    // Too much data ends a transfer at once: with 6 bytes announced, chunks of 3, 3 and 1 drop it,
    // and a later end finds nothing. The lookup adds no entry, since a chunk gets here only if its
    // id is open.
    if (type == fileChunk && open[*id].data.size() > open[*id].size) open.erase(*id);
  }
  return whole;
}

std::string contentsOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Walks the whole root, not just the folder, to find files that escaped. A partial file left
// behind is listed too and upsets the comparison with expectedFiles().
std::multiset<std::string> receivedFiles(const fs::path& root, const fs::path& folder) {
  std::multiset<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path() == folder || entry.path() == folder / earlierName) continue;
    require(entry.path().parent_path() == folder && entry.is_regular_file(), "nothing is made elsewhere");
    require(entry.status().permissions() == (fs::perms::owner_read | fs::perms::owner_write),
            "files are private");
    files.insert(contentsOf(entry.path()));
  }
  return files;
}

std::vector<Message> transferOf(std::uint32_t id, const std::string& name) {
  return {{fileBegin, TransferPayload::begin(id, name, 6)},
          {fileChunk, TransferPayload::chunk(id, asBytes("abc"))},
          {fileChunk, TransferPayload::chunk(id, asBytes("def"))},
          {fileEnd, TransferPayload::end(id)}};
}

}  // namespace

std::vector<Bytes> seeds() {
  std::vector<Message> crowd;
  // Only the begin of each transfer is used, so all of them are open at once and ask for the same
  // name.
  for (std::uint32_t id = 1; id <= 9; ++id) crowd.push_back(transferOf(id, "same.tar.gz").front());
  crowd.push_back({fileCancel, TransferPayload::end(3)});
  std::ranges::copy(transferOf(2, ".hidden"), std::back_inserter(crowd));
  return {streamOf(transferOf(1, earlierName)), streamOf(transferOf(1, "../报告.pdf")), streamOf(crowd)};
}

void run(ByteSpan input) {
  // The process id keeps fuzzers that run side by side out of each other's folders.
  const auto root = fs::temp_directory_path() / ("qel-fuzz-" + std::to_string(getpid()));
  const auto folder = root / "received";
  fs::create_directories(folder);
  // The temporary stream is closed at the end of this statement, so the text is on disk before any
  // transfer starts.
  std::ofstream(folder / earlierName) << earlierText;

  const auto checkLine = [](const std::string& line) {
    require(isValidText(line), "a log line can be shown");
  };
  const auto checkProgress = [](const TransferProgress& progress) {
    require(progress.fraction >= 0 && progress.fraction <= 1 && progress.bytesPerSecond >= 0,
            "progress is sane");
    require(!progress.finished || !progress.failed, "no transfer both finishes and fails");
  };
  // One exchange serves every run, and the path stays the same because the process id does. The
  // callbacks capture nothing, so they hold no reference to a run that has ended.
  static const auto exchange = FileExchange::create({checkLine, checkLine, checkProgress, true}, folder);
  const auto messages = messagesOf(input);
  for (const auto& message : messages) exchange->handle(message);
  exchange->detach();
  // The disk may be compared with the model only once the receiver has stopped writing.
  require(exchange->waitUntilIdle(1h), "the receiver comes to rest");

  require(contentsOf(folder / earlierName) == earlierText, "an earlier file is left alone");
  require(receivedFiles(root, folder) == expectedFiles(messages), "exactly the whole files remain");
  // Files left here would be counted as received in the next run.
  fs::remove_all(root);
}

}  // namespace qel::fuzz
