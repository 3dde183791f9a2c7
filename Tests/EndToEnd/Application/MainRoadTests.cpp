#include "EndToEnd/Application/TwoMachines.h"

namespace qel::test {
namespace {

class MainRoadTest : public TwoMachines {
 protected:
  /// Leaves the keyboard in the form's address field.
  void openConnectForm() {
    controller.launch();
    const auto showsForm = [&] {
      controller.click({610, 54});
      // The form's logo is the only thing of this blue in the middle of the window.
      return boundsOf(0x5578FF, controller.windowImage().copy(530, 90, 60, 130)).height() > 40;
    };
    ASSERT_TRUE(waitUntil(showsForm));
  }

  bool showsColor(std::uint32_t color, QRect area) {
    return waitUntil([&] { return !boundsOf(color, controller.windowImage().copy(area)).isEmpty(); });
  }
};

TEST_F(MainRoadTest, PasteConnectSeeClickTypeDisconnectAndComeBack) {
  ASSERT_NO_FATAL_FAILURE(openConnectForm());
  const Process clipboard(controller.inside("printf 'qel://127.0.0.1:17999?code=" + connectionCode +
                                            "' | xclip -quiet -selection clipboard 2>&1"));
  ASSERT_TRUE(waitUntil([&] { return controller.shell("xclip -o -selection clipboard 2>&1").status == 0; }));

  // Address, port, code, Paste. The address then stands in its field, in white.
  controller.xdotool("key Tab Tab Tab space");
  ASSERT_TRUE(showsColor(0xEBEBEB, {405, 340, 60, 20}));
  // Save, with the proposed name.
  controller.xdotool("key Tab space Return");
  ASSERT_TRUE(waitUntil([&] {
    return controller.shell("secret-tool search service org.qel.remote.savedhost 2>&1")
               .output.find(connectionCode) != std::string::npos;
  }));
  // Test, which answers in green, and then Connect.
  controller.xdotool("key Tab space");
  ASSERT_TRUE(showsColor(0x4DDB9E, {370, 300, 380, 420}));
  controller.xdotool("key Tab space");
  ASSERT_TRUE(seesPicture());

  controller.click(showing(1200, 600));
  ASSERT_TRUE(waitUntil([&] { return recorder->actions().size() == 2; }));
  QPoint clicked;
  ASSERT_EQ(std::sscanf(recorder->actions()[0].c_str(), "down 1 %d,%d", &clicked.rx(), &clicked.ry()), 2);
  EXPECT_LE((clicked - QPoint(1200, 600)).manhattanLength(), 8);
  controller.xdotool("type 'Hello, host!'");
  EXPECT_TRUE(waitUntil([&] { return recorder->text() == "Hello, host!"; })) << recorder->text();

  topLeft->fill(0xFFFF00);
  EXPECT_TRUE(showsColor(0xFFFF00, picture));
  topLeft->fill(markColor);

  // The last button of the toolbar.
  controller.click({1089, 113});
  EXPECT_TRUE(host.logs("控制端已断开"));
  EXPECT_THAT(recorder->held(), testing::IsEmpty());

  controller.quit();
  EXPECT_EQ(controller.shell("grep -r -D skip " + connectionCode + " $QEL_PRIVATE_DESKTOP").status, 1);
  ASSERT_NO_FATAL_FAILURE(openConnectForm());
  // The saved device stands just before the address field.
  controller.xdotool("key shift+Tab space Tab Return");
  EXPECT_TRUE(seesPicture());
  controller.quit();
  EXPECT_EQ(QByteArray::fromStdString(controller.program().output()).count("已断开连接"), 1);
}

}  // namespace
}  // namespace qel::test
