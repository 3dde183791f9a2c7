/*
 * Checks that files dragged from another program onto the controller's picture arrive on the host
 * with their content intact. The drag is real pointer input: press in the source window, move over
 * the picture, release. The source's printed output and the host's log tell the test when each
 * stage is done.
 */
#include <fmt/format.h>

#include "EndToEnd/Application/TwoMachines.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"

namespace qel::test {
namespace {

class FileDropTest : public TwoMachines {
 protected:
  // Other tests expect to find the host's receive folder empty.
  void TearDown() override {
    for (const auto& entry : std::filesystem::directory_iterator(defaultTransferDirectory()))
      std::filesystem::remove(entry);
  }
};

TEST_F(FileDropTest, FilesDraggedFromAnotherProgramOntoThePictureReachTheHost) {
  ASSERT_NO_FATAL_FAILURE(controller.launch(connectArguments));
  ASSERT_TRUE(seesPicture());
  ASSERT_TRUE(host.logs("文件通道已建立"));
  // The drag carries only file URLs, so the folder has to last until the files have been received.
  const TemporaryFolder folder;
  const std::string content = noise(300'000);
  const auto first = folder.write("拖入的文件.bin", content);
  const auto second = folder.write("second.txt", "two");

  Process source(
      controller.inside(fmt::format("exec {} {} {} 2>&1", QEL_DRAG_SOURCE, first.string(), second.string())));
  ASSERT_TRUE(waitUntil([&] { return source.output().starts_with("shown"); }));
  // The middle of the 200x200 source window, where the press below starts the drag.
  controller.xdotool("search --sync --onlyvisible --name drag-source mousemove --window %1 100 100");
  controller.xdotool("mousedown 1");
  // The target learns of the drag from moves over it.
  for (const int step : {0, 10, 20}) {
    controller.moveMouse(showing(1200 + step, 600));
    runFor(200ms);
  }
  controller.xdotool("mouseup 1");

  EXPECT_TRUE(waitUntil([&] { return source.output().find("copied") != std::string::npos; }))
      << source.output();
  ASSERT_TRUE(host.logs("已接收文件：second.txt"));
  ASSERT_TRUE(host.logs("已接收文件：拖入的文件.bin"));
  const std::filesystem::path downloads = defaultTransferDirectory();
  // A plain comparison, so a failure doesn't print 300,000 bytes of noise.
  EXPECT_TRUE(readFile(downloads / "拖入的文件.bin") == content);
  EXPECT_EQ(readFile(downloads / "second.txt"), "two");
}

}  // namespace
}  // namespace qel::test
