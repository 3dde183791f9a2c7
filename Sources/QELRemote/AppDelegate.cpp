#include "QELRemote/AppDelegate.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QQmlComponent>
#include <QTranslator>

#include "Platform/Identifier.h"
#include "Platform/Workspace.h"
#include "QELRemote/Models/ClientViewModel.h"
#include "QELRemote/Models/HostViewModel.h"
#include "QELRemote/Version.h"

namespace qel {
namespace {

constexpr Duration autoStartDelay = 800ms;
constexpr Duration quitLimit = 2s;
constexpr int controllerMode = 1;

void describeApplication() {
  QApplication::setApplicationVersion(version);
  QApplication::setDesktopFileName(applicationIdentifier);
  QApplication::setWindowIcon(QIcon(":/QEL/Views/AppIcon.png"));
  QApplication::setQuitOnLastWindowClosed(false);
}

/// Matches what Qt draws itself, the tray menu and the file picker, to our views.
void styleWidgets() {
  auto* const chinese = new QTranslator(qApp);
  if (chinese->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(chinese);
  }

  QPalette dark(QColor(0x33363F), QColor(0x23252C));
  dark.setColor(QPalette::Base, 0x16181D);
  dark.setColor(QPalette::Highlight, 0x409EFF);
  dark.setColor(QPalette::Disabled, QPalette::Text, 0x85878D);
  dark.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
  QApplication::setPalette(dark);
}

std::unique_ptr<QQuickWindow> loadWindow(QQmlEngine& engine) {
  describeApplication();
  styleWidgets();
  QQmlComponent component(&engine, QUrl("qrc:/QEL/Views/MainWindow.qml"));
  std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
  if (!window) throw std::runtime_error(component.errorString().trimmed().toStdString());
  return window;
}

}  // namespace

AppDelegate::AppDelegate(const LaunchArguments& arguments)
    : arguments_(arguments),
      window_(loadWindow(engine_)),
      frameAutosave_(*window_, "QELMainWindow"),
      statusItem_(
          "QEL 远程", [this] { showWindow(); }, [this] { return statusMenu(); }),
      autoStart_(mainQueue().postAfter(autoStartDelay, [] { HostViewModel::shared().autoStartIfNeeded(); })) {
  connect(&engine_, &QQmlEngine::exit, &QCoreApplication::exit);
  connect(window_.get(), SIGNAL(hideOthersRequested()), SLOT(hideOtherApplications()));
  showWindow();
}

AppDelegate::~AppDelegate() {
  const Instant deadline = Clock::now() + quitLimit;
  // Begun first, so that the two roles wind down side by side.
  ClientViewModel::shared().disconnectFromHost();
  HostViewModel::shared().service().stopAndWait(quitLimit);
  ClientViewModel::shared().service().waitUntilDisconnected(deadline - Clock::now());
}

// Closing only hides the window, and the tray or a second launch shows it again. Self-control hides it too,
// but gives it back as it was: that is no new showing, and a disconnect meanwhile stands.
void AppDelegate::showWindow() {
  // First, so that the host starts while the window is being mapped.
  if (!window_->isVisible()) handleLaunchArguments();
  window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
  window_->setVisible(true);
  window_->raise();
  window_->requestActivate();
}

void AppDelegate::hideOtherApplications() const {
  workspace::hideOtherApplications();
}

std::vector<StatusItem::Entry> AppDelegate::statusMenu() {
  HostViewModel& host = HostViewModel::shared();
  ClientViewModel& client = ClientViewModel::shared();
  return {
      {.title = "主机：" + host.statusTitle().toStdString()},
      {},
      {.title = "显示主窗口", .action = [this] { showWindow(); }},
      {.title = host.isRunning() ? "停止主机" : "启动主机", .action = [&host] { host.toggle(); }},
      {.title = "断开远程连接",
       .action = [&client] { client.disconnectFromHost(); },
       .enabled = client.canDisconnect()},
      {},
      {.title = "退出 QEL 远程", .action = [] { QCoreApplication::exit(); }, .shortcut = "Ctrl+Q"},
  };
}

// A host that runs is not started again, and a controller that is connected or on its way ignores the
// connect.
void AppDelegate::handleLaunchArguments() {
  if (arguments_.autoHost) HostViewModel::shared().start();
  if (const auto& target = arguments_.autoClient) {
    window_->setProperty("mode", controllerMode);
    ClientViewModel::shared().connect(QString::fromStdString(target->host),
                                      QString::fromStdString(target->password), target->port);
  }
}

}  // namespace qel
