#include "EndToEnd/Services/ServicePair.h"
#include "Platform/Images.h"
#include "Platform/Pasteboard.h"
#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Transport/TCPClient.h"
#include "RemoteCore/Transport/TCPServer.h"

namespace qel::test {
namespace {

using namespace testing;

constexpr auto pasteboardVariable = "QEL_CLIPBOARD_PASTEBOARD";

/// The host has the desktop's clipboard, the controller a pasteboard of its own.
///
/// Each side picks its pasteboard from the environment: the host before it accepts the controller, the
/// controller when it hears of that. A relay changes the environment in between.
class Clipboard : public ServicePair {
 protected:
  void SetUp() override {
    setenv(pasteboardVariable, "", true);
    relay_->onAccept = postingTo(mainQueue(), [this](const auto& toController) {
      ends_ = {toController, TCPClient::connect("127.0.0.1", Ports::control, 30s)};
      for (const int end : {0, 1})
        startMessaging(ends_[end], mainQueue(), {.onMessage = forwardTo(ends_[1 - end])});
    });
    relay_->start();
    controlPort = relay_->port();
    ASSERT_TRUE(connect());
  }

  void TearDown() override { setenv(pasteboardVariable, "", true); }

  const std::shared_ptr<Pasteboard> controllers = Pasteboard::named("controller");

 private:
  static std::function<void(Message)> forwardTo(const std::weak_ptr<TCPConnection>& to) {
    return [to](const Message& message) {
      if (message.type == MessageType::authResult) setenv(pasteboardVariable, "controller", true);
      if (const auto open = to.lock()) sendMessage(*open, message.type, message.payload);
    };
  }

  const std::shared_ptr<TCPServer> relay_ = std::make_shared<TCPServer>(0);
  std::array<std::shared_ptr<TCPConnection>, 2> ends_;
};

TEST_F(Clipboard, TextAndImagesCrossInBothDirectionsWithoutAnEcho) {
  controllers->setText("来自控制端");
  EXPECT_TRUE(waitUntil([&] { return pastedText() == "来自控制端"; }));
  copyText("来自主机");
  EXPECT_TRUE(waitUntil([&] { return controllers->text() == "来自主机"; }));

  const auto up = solidPNG(16, 16, green).value();
  controllers->write({{Pasteboard::pngType, up}});
  const auto pastedImage = [] {
    return shell("xclip -o -selection clipboard -t image/png 2>/dev/null").output;
  };
  EXPECT_TRUE(waitUntil([&] { return pastedImage() == asText(up); }));
  const auto down = solidPNG(16, 16, red).value();
  Pasteboard::general()->write({{Pasteboard::pngType, down}});
  EXPECT_TRUE(waitUntil([&] { return controllers->data(Pasteboard::pngType) == down; }));

  runFor(800ms);
  EXPECT_THAT(hostSaw->clipboards, ElementsAre("文本", StartsWith("图片")));
  EXPECT_THAT(clientSaw->clipboards, ElementsAre("文本", StartsWith("图片")));
}

}  // namespace
}  // namespace qel::test
