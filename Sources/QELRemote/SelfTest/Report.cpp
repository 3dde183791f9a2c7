#include "QELRemote/SelfTest/Report.h"

#include <iomanip>
#include <sstream>
#include <utility>
#include <vector>

namespace qel::selfTest {

std::string quotedLiteral(std::string_view text) {
  return (std::ostringstream() << std::quoted(text)).str();
}

Verdict verdictOn(const Findings& findings) {
  const std::pair<bool, std::string_view> checks[] = {
      {findings.mouseOK, findings.mouseReason},
      {findings.keyboardOK, "键盘注入失败"},
      {findings.doubleClickOK, "双击/点击次数透传失败"},
      {findings.extendedOK, findings.extendedReason},
      {findings.audioOK, "音频转发/播放失败"},
      {findings.clipboardOK, "剪贴板编解码失败"},
      {findings.clipboardEndToEndOK, "剪贴板端到端同步失败"},
      {findings.cancelTestOK, "文件取消传输失败"},
      {findings.throttleOK, "认证限速失败"},
  };
  std::vector<std::string_view> texts;
  for (const auto& [passed, failure] : checks) {
    if (!passed) texts.push_back(failure);
  }

  const bool success = texts.empty();
  if (success) {
    texts.push_back(
        "全部通过：视频、音频、双向文件、文件取消、主机/控制端切屏、鼠标/双击/拖拽/右键/滚轮/修饰键/"
        "键盘注入、"
        "断线自动重连、剪贴板文本/图片端到端、认证限速");
  }
  if (findings.keyboardSkipped) texts.push_back("键盘注入 SKIP（Secure Input）");
  if (findings.displaySwitchSkipped) texts.push_back("切屏 SKIP（单物理显示器）");
  return {success, fmt::format("{}", fmt::join(texts, "；"))};
}

}  // namespace qel::selfTest
