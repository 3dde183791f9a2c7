/*
 * Connects the seeds() and run() of a fuzzer to libFuzzer, which calls the two C functions at the
 * end. Start-up can store the seeds, and then each input goes to run(). A broken invariant is
 * printed with the place of its caller and aborts the process, which libFuzzer reports as a
 * finding.
 */
#include "Fuzz/Harness.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/Text.h"

namespace qel::fuzz {

void require(bool holds, const char* invariant, std::source_location where) {
  if (holds) return;
  fmt::print(stderr, "{}:{}: broken invariant: {}\n", where.file_name(), where.line(), invariant);
  std::abort();
}

bool isValidText(const std::string& text) {
  return repairUTF8(text) == text;
}

Bytes streamOf(const std::vector<Message>& messages) {
  ByteWriter stream;
  for (const auto& message : messages) stream.raw(MessageChannel::frame(message.type, message.payload));
  return stream.take();
}

std::vector<Message> messagesOf(ByteSpan stream) {
  std::vector<Message> messages;
  MessageChannel channel;
  channel.onMessage = [&](Message message) { messages.push_back(std::move(message)); };
  channel.append(stream);
  return messages;
}

}  // namespace qel::fuzz

/// Writes the seeds into the corpus, when the last argument names one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::filesystem::path corpus = (*argv)[*argc - 1];
  // The last argument may also be an option, a single input or the program itself, and then
  // nothing is written.
  if (!is_directory(corpus)) return 0;
  for (int number = 0; const auto& seed : qel::fuzz::seeds()) {
    std::ofstream(corpus / fmt::format("seed-{}", ++number), std::ios::binary) << qel::asText(seed);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qel::fuzz::run({data, size});
  return 0;
}
