#include "QELRemote/Models/SelfControlController.h"
#include "QELRemote/ViewDriver.h"
#include "Support/HostFixture.h"
#include "Support/PhysicalMouse.h"

namespace qel::test {
namespace {

class SelfControlControllerTest : public HostFixture {
 protected:
  SelfControlControllerTest() { startHost(); }

  [[nodiscard]] bool connectsTo(const QString& address) {
    model.disconnectFromHost();
    if (!waitUntil([&] { return !model.isConnected(); })) return false;
    model.connect(address, testCode, 17999);
    return waitUntil([&] { return model.isConnected() && model.activeDisplay(); });
  }

  [[nodiscard]] bool shares(std::uint32_t display) {
    model.selectDisplay(display);
    return waitUntil([&] { return model.activeDisplay()->id == display; });
  }

  std::string refusal() {
    EXPECT_FALSE(selfControl.start());
    EXPECT_FALSE(mouse.isTaken());
    return model.toast().toStdString();
  }

  PhysicalMouse mouse;
  ViewDriver driver{"Window { title: 'QEL 远程'; width: 300; height: 200 }"};
  ClientViewModel model{ClientService::create()};
  SelfControlController selfControl{model};
};

TEST_F(SelfControlControllerTest, SaysWhyItWillNotStart) {
  EXPECT_EQ(refusal(), "请先连接主机，再开启本机自控");

  // It leads here as well, but is none of the names by which this machine knows itself.
  ASSERT_TRUE(connectsTo("127.0.0.9"));
  EXPECT_EQ(refusal(), "本机自控仅用于连接这台 Mac 的主机");

  ASSERT_TRUE(connectsTo("127.0.0.1"));
  ASSERT_TRUE(shares(rightDisplay()));
  EXPECT_EQ(refusal(), "本机自控仅支持主机主显示器");

  ASSERT_TRUE(shares(leftDisplay()));
  driver.window().showFullScreen();
  EXPECT_EQ(refusal(), "请先退出全屏，再开启本机自控");

  driver.window().hide();
  ASSERT_TRUE(waitUntil([] { return !QGuiApplication::focusWindow(); }));
  EXPECT_EQ(refusal(), "未找到主窗口");
}

TEST_F(SelfControlControllerTest, EndsWhenAnotherDisplayIsShared) {
  ASSERT_TRUE(connectsTo("127.0.0.1"));
  ASSERT_TRUE(selfControl.start());
  EXPECT_TRUE(selfControl.start());
  EXPECT_FALSE(driver.window().isVisible());

  ASSERT_TRUE(shares(rightDisplay()));
  mouse.moveBy(1, 1);
  ASSERT_TRUE(waitUntil([&] { return !selfControl.isActive(); }));
  EXPECT_EQ(model.toast(), "共享显示器已变化，已退出本机自控");
  EXPECT_FALSE(mouse.isTaken());
  EXPECT_TRUE(driver.window().isVisible());
}

}  // namespace
}  // namespace qel::test
