#include "QELRemote/ViewDriver.h"

namespace qel::test {
namespace {

TEST(MainMenu, EditsTheFieldThatHadTheFocus) {
  const ViewDriver view("MainWindow { mode: 1 }");
  const auto choose = [&](const QString& command) {
    view.click("编辑");
    view.click(command);
  };
  view.fill("主机地址", "box");
  choose("全选");
  choose("剪切");
  EXPECT_EQ(view.textOf("主机地址"), "");
  choose("粘贴");
  choose("粘贴");
  EXPECT_EQ(view.textOf("主机地址"), "boxbox");
  choose("撤销");
  EXPECT_EQ(view.textOf("主机地址"), "box");
  EXPECT_TRUE(waitUntil([&] { return view.find("主机地址")->hasActiveFocus(); }));
}

TEST(MainMenu, TitlesOpenAndCloseMenusAndADismissingClickDoesNothingElse) {
  const ViewDriver view("MainWindow { mode: 1 }");
  view.click("文件");
  ASSERT_TRUE(view.shows("关闭窗口"));
  view.click("文件");
  ASSERT_TRUE(view.hides("关闭窗口"));
  view.click("文件");
  ASSERT_TRUE(view.shows("关闭窗口"));

  view.click("作为主机");
  EXPECT_TRUE(view.hides("关闭窗口"));
  EXPECT_EQ(view.window().property("mode"), 1);
  EXPECT_TRUE(waitUntil([&] { return view.find("主机地址")->hasActiveFocus(); }));
}

TEST(MainMenu, HidesInFullScreenAndKeepsItsShortcuts) {
  const ViewDriver view("MainWindow {}");
  view.click("窗口");
  view.click("进入全屏幕");
  EXPECT_TRUE(view.hides("窗口"));
  EXPECT_TRUE(waitUntil([&] { return view.window().width() == 1920; }));
  view.press(Qt::Key_F, Qt::ControlModifier | Qt::MetaModifier);
  EXPECT_TRUE(view.shows("窗口"));
  EXPECT_TRUE(waitUntil([&] { return view.window().width() == 1120; }));
}

TEST(MainMenu, AZoomedWindowIsZoomedAgainAfterFullScreenWhichEscapeLeaves) {
  const ViewDriver view("MainWindow {}");
  view.click("窗口");
  view.click("缩放");
  ASSERT_TRUE(waitUntil([&] { return view.window().width() == 1920; }));
  const QSize zoomed = view.window().size();

  view.press(Qt::Key_F, Qt::ControlModifier | Qt::MetaModifier);
  ASSERT_TRUE(waitUntil([&] { return view.window().height() == 1080 && !view.find("窗口"); }));
  view.press(Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return view.window().size() == zoomed; }));
}

}  // namespace
}  // namespace qel::test
