#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <tuple>

#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Wire/TransferProgress.h"
#include "Support/Wait.h"

namespace qel::test {

/// Collects what a transfer reports from its own queue. It is read on the main thread.
struct Journal : std::enable_shared_from_this<Journal> {
  /// Log lines and failure texts, with "finished" or "failed" in the place of each last record.
  std::vector<std::string> lines;
  std::vector<TransferProgress> records;
  std::vector<Message> messages;

  auto lineWriter() {
    return [self = shared_from_this()](const std::string& line) {
      mainQueue().post([self, line] { self->lines.push_back(line); });
    };
  }

  auto recordWriter() {
    return [self = shared_from_this()](const TransferProgress& record) {
      mainQueue().post([self, record] {
        self->records.push_back(record);
        if (record.finished || record.failed) self->lines.push_back(record.failed ? "failed" : "finished");
      });
    };
  }

  /// Starts the connection and keeps every message that arrives.
  void listen(const std::shared_ptr<TCPConnection>& connection) {
    startMessaging(connection, mainQueue(), {.onMessage = [self = shared_from_this()](Message message) {
                     self->messages.push_back(std::move(message));
                   }});
  }

  /// Waits for at least that many lines, and takes all that there are.
  std::vector<std::string> takeLines(std::size_t count) {
    EXPECT_TRUE(waitUntil([&] { return lines.size() >= count; }, 2min));
    return std::exchange(lines, {});
  }

  [[nodiscard]] bool receives(MessageType type) {
    return waitUntil([&] { return std::ranges::count(messages, type, &Message::type) > 0; });
  }
};

/// Expects exactly these lines next.
#define EXPECT_LINES(journal, ...)                                                             \
  EXPECT_THAT((journal)->takeLines(std::tuple_size_v<decltype(std::make_tuple(__VA_ARGS__))>), \
              testing::ElementsAre(__VA_ARGS__))

}  // namespace qel::test
