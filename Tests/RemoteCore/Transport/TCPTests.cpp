#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <mutex>

#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Transport/TCPClient.h"
#include "RemoteCore/Transport/TCPServer.h"
#include "RemoteCore/Wire/Auth.h"
#include "Support/Link.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

/// One end of a connection. What happens to it is recorded on the main thread.
struct End {
  struct Record {
    Bytes received;
    std::vector<TCPConnection::CloseReason> closes;
  };

  void observe() {
    connection->onData = [record = record](ByteSpan bytes) {
      mainQueue().post([record, copy = toBytes(bytes)] {
        record->received.insert(record->received.end(), copy.begin(), copy.end());
      });
    };
    connection->onClose = [record = record](const TCPConnection::CloseReason& reason) {
      mainQueue().post([record, reason] { record->closes.push_back(reason); });
    };
  }

  bool waitForClose() const {
    return waitUntil([this] { return !record->closes.empty(); });
  }

  std::shared_ptr<TCPConnection> connection;
  std::shared_ptr<Record> record = std::make_shared<Record>();
};

struct ConnectedPair {
  ConnectedPair() {
    const Link link("localhost");
    outgoing.connection = link.near;
    accepted.connection = link.far;
    outgoing.observe();
    accepted.observe();
  }

  End outgoing, accepted;
};

std::ptrdiff_t countOf(const char* folder) {
  return std::distance(std::filesystem::directory_iterator(folder), {});
}

// First in the file: sockets that linger after the other tests would blur the count.
TEST(TCPConnection, LeavesNoDescriptorAndNoThreadBehind) {
  const auto descriptors = countOf("/proc/self/fd"), threads = countOf("/proc/self/task");
  for (int round = 0; round < 20; ++round) {
    ConnectedPair pair;
    if (round % 2) pair.accepted.connection->start();
    if (round % 3) pair.outgoing.connection->close();
    const auto taken = std::make_shared<TCPServer>(0);
    EXPECT_THROW(TCPServer{taken->port()}, SocketError);
    taken->stop();
    EXPECT_THROW(TCPClient::connect("127.0.0.1", taken->port(), 30s), SocketError);
  }
  EXPECT_TRUE(waitUntil(
      [&] { return countOf("/proc/self/fd") <= descriptors && countOf("/proc/self/task") <= threads; }));
}

TEST(TCPConnection, ManyMegabytesReachASlowReaderInOrderBeforeTheClose) {
  auto [sender, reader] = ConnectedPair();
  EXPECT_EQ(sender.connection->peerHost, "localhost");
  EXPECT_EQ(reader.connection->peerHost, "127.0.0.1");
  reader.connection->setReadingPaused(true);
  reader.connection->start();

  const auto data = Auth::randomBytes(200 * 200'000);
  std::atomic<int> written = 0;
  for (std::size_t at = 0; at < data.size(); at += 200'000) {
    sender.connection->send(toBytes(ByteSpan(data).subspan(at, 200'000)), [&] { ++written; });
  }
  sender.connection->closeWhenDrained();
  EXPECT_GT(sender.connection->pendingBytes(), 0u);
  EXPECT_FALSE(sender.connection->isClosed());
  EXPECT_LT(written, 200);

  reader.connection->setReadingPaused(false);
  ASSERT_TRUE(reader.waitForClose() && sender.waitForClose());
  EXPECT_TRUE(reader.record->received == data);
  EXPECT_EQ(written, 200);
  EXPECT_THAT(sender.record->closes, ElementsAre(std::nullopt));
  EXPECT_THAT(reader.record->closes, ElementsAre("对端关闭了连接"));
}

TEST(TCPConnection, ACloseIsReportedOnceAndEndsEverything) {
  auto [closer, peer] = ConnectedPair();
  peer.connection->start();
  closer.connection->close("first");
  closer.connection->close("second");
  closer.connection->start();
  closer.connection->send({1}, [] { ADD_FAILURE() << "written after the close"; });
  closer.connection->closeWhenDrained();
  EXPECT_TRUE(closer.connection->isClosed());
  EXPECT_EQ(closer.connection->pendingBytes(), 0u);

  ASSERT_TRUE(peer.waitForClose());
  peer.connection->close("late");
  EXPECT_TRUE(peer.connection->isClosed());
  runFor(20ms);
  EXPECT_THAT(closer.record->closes, ElementsAre("first"));
  EXPECT_THAT(peer.record->closes, ElementsAre("对端关闭了连接"));
}

TEST(TCPConnection, LastWordsArriveDespiteUnreadInputAndAnOwnerThatLetsGo) {
  auto [refused, refuser] = ConnectedPair();
  refused.connection->send({1, 2, 3});
  ASSERT_EQ(refused.connection->pendingBytes(), 0u);
  const auto words = Auth::randomBytes(12'000'000);
  refuser.connection->send(words);
  std::exchange(refuser.connection, nullptr)->closeWhenDrained();

  refused.connection->start();
  ASSERT_TRUE(refused.waitForClose());
  EXPECT_TRUE(refused.record->received == words);
  EXPECT_THAT(refused.record->closes, ElementsAre("对端关闭了连接"));
}

TEST(TCPConnection, APeerThatTakesNoAnswersIsNotReadUntilItDoes) {
  ConnectedPair pair;
  pair.accepted.connection->start();
  for (int answer = 0; answer < 8000; ++answer) pair.accepted.connection->send(Bytes(4096));
  ASSERT_GT(pair.accepted.connection->pendingBytes(), 4096u * 4096);
  pair.outgoing.connection->send({1});
  runFor(200ms);
  EXPECT_THAT(pair.accepted.record->received, testing::IsEmpty());

  pair.outgoing.connection->start();
  EXPECT_TRUE(waitUntil([&] { return !pair.accepted.record->received.empty(); }));
}

TEST(TCPConnection, MayBeReleasedInsideItsOwnCallback) {
  auto [peer, end] = ConnectedPair();
  end.connection->onData = [held = end.connection](ByteSpan) mutable {
    EXPECT_FALSE(held->isClosed());
    held.reset();
  };
  std::exchange(end.connection, nullptr)->start();
  peer.connection->start();
  peer.connection->send({1});
  EXPECT_TRUE(peer.waitForClose());
}

TEST(TCPServer, ATakenPortIsNamedAndIsFreeRightAfterTheStop) {
  const auto server = std::make_shared<TCPServer>(0);
  const auto port = server->port();
  server->start();
  EXPECT_THAT([&] { TCPServer{port}; },
              ThrowsMessage<SocketError>(
                  StrEq("端口绑定失败：" + std::to_string(port) + "：Address already in use")));
  server->stop();
  server->stop();
  server->start();
  EXPECT_NO_THROW(TCPServer{port});
}

TEST(TCPServer, AFloodWaitsOutsideWhileTheOwnerIsBusy) {
  constexpr int peerCount = TCPServer::maxConnections + 10;
  const auto accepted = std::make_shared<std::atomic<int>>(0);
  const auto server = std::make_shared<TCPServer>(0);
  // Each connection is held until the main queue runs.
  server->onAccept = [accepted](auto connection) {
    ++*accepted;
    mainQueue().post([connection] {});
  };
  server->start();
  for (int peer = 0; peer < peerCount; ++peer) TCPClient::connect("127.0.0.1", server->port(), 30s);

  std::this_thread::sleep_for(300ms);
  EXPECT_LE(*accepted, TCPServer::maxConnections);
  EXPECT_TRUE(waitUntil([&] { return *accepted == peerCount; }));
}

TEST(TCPClient, FailuresTellTheUserWhatToCheck) {
  const auto fails = [](const std::string& host, std::uint16_t port, Duration timeout,
                        const std::string& text) {
    EXPECT_THAT([&] { TCPClient::connect(host, port, timeout); },
                ThrowsMessage<SocketError>(StartsWith("连接失败：" + text)));
  };
  const auto closedPort = TCPServer(0).port();
  fails("127.0.0.1", closedPort, 30s,
        "主机未启动或端口不正确：请先在主机端点击「启动主机」，并确认地址与端口（默认 17999）");
  fails("no such host", 1, 30s, "无法解析地址 no such host：");

  if (!std::getenv("QEL_PRIVATE_NETWORK")) GTEST_SKIP() << "the rest needs a private network";
  ASSERT_EQ(shell("ip route add unreachable 127.9.9.9 table local; nft 'add table quiet; add chain quiet in "
                  "{ type filter hook input priority 0; }; add rule quiet in tcp dport 1 drop'")
                .status,
            0);
  fails("127.9.9.9", 2, 30s, "无法到达主机：");
  fails("127.0.0.1", 1, 50ms, "连接超时：");
  shell("nft delete table quiet; ip route del unreachable 127.9.9.9 table local");
}

TEST(MessageConnection, HoldsThePeerBackWhileTheOwnerIsBusyAndLosesNothing) {
  auto [sender, receiver] = ConnectedPair();
  const auto count = std::make_shared<int>(0);
  startMessaging(receiver.connection, mainQueue(), {.onMessage = [count](Message) { ++*count; }});
  for (int i = 0; i < 600; ++i) sendMessage(*sender.connection, MessageType::fileChunk, Bytes(100'000));

  std::this_thread::sleep_for(300ms);
  EXPECT_GT(sender.connection->pendingBytes(), 0u);
  EXPECT_TRUE(waitUntil([&] { return *count == 600; }));
}

TEST(MessageConnection, AnOversizedFrameEndsTheConnection) {
  auto [sender, receiver] = ConnectedPair();
  startMessaging(receiver.connection, mainQueue(), {});
  sender.connection->start();
  sender.connection->send({0xFF, 0xFF, 0xFF, 0xFF, 0x05});
  EXPECT_TRUE(sender.waitForClose());
}

}  // namespace
}  // namespace qel::test
