#include "QELRemote/Models/HostTexts.h"

#include <fmt/format.h>

#include <algorithm>

namespace qel::hostTexts {
namespace {

Status statusOf(const hostState::Stopped&) {
  return {"未启动", "启动后，控制端输入下方地址与连接码即可控制这台 Mac。", QColor::fromRgbF(1, 1, 1, 0.55)};
}

Status statusOf(const hostState::Starting&) {
  return {"正在启动…", "正在打开网络监听与采集器…", 0xFF9F0A};
}

Status statusOf(const hostState::Waiting&) {
  return {"等待连接", "保持本机唤醒，确保与控制端处于同一局域网。", QColor::fromRgbF(0.35, 0.62, 1)};
}

Status statusOf(const hostState::Connected& state) {
  return {"已连接 · " + QString::fromStdString(state.client), "画面正在以硬件编码实时传输。", 0x32D74B};
}

Status statusOf(const hostState::Failed& state) {
  return {"启动失败", QString::fromStdString(state.reason), 0xFF453A};
}

}  // namespace

Status status(const HostState& state) {
  return std::visit([](const auto& kind) { return statusOf(kind); }, state);
}

QVariantMap stats(const HostStats& stats) {
  return {
      {"fps", QString::number(stats.captureFPS, 'f', 0)},
      {"mbps", QString::number(stats.sentMbps, 'f', 1)},
      {"resolution", stats.width < 1 ? "—" : QString("%1×%2").arg(stats.width).arg(stats.height)},
      {"codec", stats.codec.empty() ? "分辨率" : QString::fromStdString(stats.codec)},
      {"displayName", QString::fromStdString(stats.displayName)},
  };
}

QVariantMap display(const DisplayInfo& display) {
  const auto detail =
      fmt::format("{} · {}pt", display.resolutionLabel(), static_cast<int>(display.pointWidth));
  return {
      {"id", display.id},
      {"name", QString::fromStdString(display.name)},
      {"detail", QString::fromStdString(detail)},
      {"isMain", display.isMain},
  };
}

QString frameRateDetail(int fps) {
  return fps >= 120 ? "极致顺滑" : fps >= 60 ? "流畅" : "省带宽";
}

QString primaryAddress(const std::vector<std::string>& addresses) {
  if (addresses.empty()) return "127.0.0.1";
  const auto routable =
      std::ranges::find_if(addresses, [](const auto& address) { return !address.starts_with("169.254."); });
  return QString::fromStdString(routable == addresses.end() ? addresses.front() : *routable);
}

QString otherAddresses(const std::vector<std::string>& addresses) {
  if (addresses.size() < 2) return {};
  return QString::fromStdString(
      fmt::format("其他地址：{}", fmt::join(addresses.begin() + 1, addresses.end(), "  ")));
}

QString localName(const QString& hostName) {
  return hostName.endsWith(".local") ? hostName : hostName + ".local";
}

QString revealedPassword(const QString& password) {
  const std::u32string characters = password.toStdU32String();
  if (characters.size() != 6) return password;
  return QString::fromStdU32String(characters.substr(0, 3) + U' ' + characters.substr(3));
}

}  // namespace qel::hostTexts
