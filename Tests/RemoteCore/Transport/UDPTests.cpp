#include <gmock/gmock.h>

#include "RemoteCore/Transport/Socket.h"
#include "RemoteCore/Transport/UDPChannel.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using testing::ElementsAre;

struct UDPChannelTest : testing::Test {
  const std::shared_ptr<UDPChannel> sender = std::make_shared<UDPChannel>(0, 1 << 20);
  const std::shared_ptr<UDPChannel> receiver = std::make_shared<UDPChannel>(0, 8 << 20);
  const SocketAddress destination = *UDPChannel::address("127.0.0.1", receiver->localPort());
};

TEST_F(UDPChannelTest, DeliversToTheFirstHandlerUntilClosed) {
  std::vector<std::string> received;
  for (const auto* text : {"one", "", "two", "three"}) EXPECT_TRUE(sender->send(asBytes(text), destination));
  receiver->startReceiving(mainQueue(), [&](ByteSpan bytes) {
    received.emplace_back(asText(bytes));
    if (received.size() == 2) receiver->close();
  });
  receiver->startReceiving(mainQueue(), [](ByteSpan) { ADD_FAILURE(); });
  ASSERT_TRUE(waitUntil([&] { return received.size() >= 2; }));
  EXPECT_THAT(received, ElementsAre("one", "two"));

  EXPECT_FALSE(receiver->send(asBytes("late"), destination));
  EXPECT_NO_THROW(UDPChannel(receiver->localPort(), 1 << 20));
}

TEST_F(UDPChannelTest, ATakenPortIsNotShared) {
  const auto port = receiver->localPort();
  EXPECT_THAT([&] { UDPChannel(port, 1 << 20); },
              testing::ThrowsMessage<SocketError>(
                  testing::StrEq("端口绑定失败：UDP " + std::to_string(port) + "：Address already in use")));
}

TEST_F(UDPChannelTest, ABurstLeavesWholeThroughAStockSendBufferOnASlowLink) {
  if (!std::getenv("QEL_PRIVATE_NETWORK")) GTEST_SKIP() << "needs a private network";
  // The kernel doubles what it is given.
  const int size = 212'992 / 2;
  ASSERT_EQ(setsockopt(sender->fd(), SOL_SOCKET, SO_SNDBUF, &size, sizeof size), 0);
  ASSERT_EQ(shell("tc qdisc add dev lo root tbf rate 100mbit burst 16kb limit 4mb").status, 0);

  int sent = 0;
  for (int i = 0; i < 600; ++i) sent += sender->send(Bytes(1430), destination);
  EXPECT_EQ(sent, 600);
  EXPECT_TRUE(waitUntil(
      [] { return shell("tc -s qdisc show dev lo | grep -q 'Sent .* 600 pkt (dropped 0,'").status == 0; }));
  shell("tc qdisc del dev lo root");
}

TEST(Socket, RoomThatIsThereCountsEvenAfterTheDeadline) {
  EXPECT_TRUE(Socket::waitWritable(Socket::open(SOCK_DGRAM), Clock::now() - 1s));
}

TEST(UDPChannel, AddressesAreLiteralsOnly) {
  EXPECT_FALSE(UDPChannel::address("localhost", 1));
  EXPECT_FALSE(UDPChannel::address("300.1.1.1", 1));
}

TEST(UDPChannel, LocalAddressesComeMostUsefulFirst) {
  if (!std::getenv("QEL_PRIVATE_NETWORK")) GTEST_SKIP() << "needs a private network";
  ASSERT_EQ(shell(R"(set -e
    add() { ip link add $1 group 7 type bridge; ip address add $2/32 dev $1; ip link set $1 ${3:-up}; }
    add docker0 10.0.0.1; add en5 169.254.3.4; add ap1 10.0.0.3; add wlan0 10.0.0.4; add eth0 10.0.0.5
    add en0 10.0.0.6; add eth1 10.0.0.7 down; add eth2 10.0.0.1)")
                .status,
            0);
  EXPECT_THAT(UDPChannel::localIPv4Addresses(),
              ElementsAre("10.0.0.6", "10.0.0.4", "10.0.0.5", "10.0.0.3", "10.0.0.1", "169.254.3.4"));
  shell("ip link delete group 7");
}

}  // namespace
}  // namespace qel::test
