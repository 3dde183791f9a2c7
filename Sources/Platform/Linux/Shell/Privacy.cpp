#include "Platform/Privacy.h"

#include <QProcess>
#include <QStandardPaths>

#include "Platform/Linux/XConnection.h"

namespace qel::privacy {
namespace {

struct SettingsProgram {
  const char* name;
  /// The arguments that open the nearest thing it has to each section; null for none.
  const char* screenCapture;
  const char* accessibility;
};

constexpr SettingsProgram settingsPrograms[] = {
    {"gnome-control-center", "privacy", "universal-access"},
    {"systemsettings", "kcm_kscreen", "kcm_access"},
    {"systemsettings5", "kcm_kscreen", "kcm_access"},
    {"cinnamon-settings", "privacy", "accessibility"},
    {"xfce4-settings-manager", nullptr, nullptr},
    {"mate-control-center", nullptr, nullptr},
    {"lxqt-config", nullptr, nullptr},
};

}  // namespace

bool canPostEvents() {
  const auto connection = XConnection::open();
  return connection && connection->hasExtension("XTEST");
}

void openSettings(Section section) {
  for (const SettingsProgram& program : settingsPrograms) {
    const QString path = QStandardPaths::findExecutable(program.name);
    if (path.isEmpty()) continue;
    const char* argument = section == Section::screenCapture ? program.screenCapture : program.accessibility;
    QProcess::startDetached(path, argument ? QStringList{argument} : QStringList{});
    return;
  }
}

}  // namespace qel::privacy
