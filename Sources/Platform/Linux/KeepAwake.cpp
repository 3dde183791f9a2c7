#include "Platform/KeepAwake.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <optional>

#include "Platform/Identifier.h"
#include "Platform/Linux/Shell/SessionBus.h"
#include "Platform/Linux/XConnection.h"

#include <X11/extensions/scrnsaver.h>

namespace qel {
namespace {

QDBusMessage callScreenSaver(const char* method, const QVariantList& arguments) {
  const auto bus = sessionBus();
  if (!bus) return {};
  auto call = QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                             "org.freedesktop.ScreenSaver", method);
  call.setArguments(arguments);
  call.setAutoStartService(false);
  return bus->call(call);
}

}  // namespace

/// Asks both the X server, which blanks the screen itself on a plain desktop, and the session, which keeps an
/// idle timer of its own on the larger ones. Both also let go if the process dies.
class KeepAwake::Inhibitor {
 public:
  void begin(const std::string& reason) {
    connection_ = XConnection::open();
    if (connection_ && connection_->hasExtension(ScreenSaverName)) {
      XScreenSaverSuspend(connection_->display(), True);
      connection_->sync();
    }
    const QDBusReply<uint> reply =
        callScreenSaver("Inhibit", {QString(applicationIdentifier), QString::fromStdString(reason)});
    if (reply.isValid()) cookie_ = reply.value();
  }

  void end() {
    // The suspension ends with its connection.
    connection_.reset();
    if (cookie_) callScreenSaver("UnInhibit", {*cookie_});
  }

 private:
  std::unique_ptr<XConnection> connection_;
  std::optional<uint> cookie_;
};

KeepAwake::KeepAwake(const std::string& reason) : inhibitor_(std::make_shared<Inhibitor>()) {
  queue_.post([inhibitor = inhibitor_, reason] { inhibitor->begin(reason); });
}

KeepAwake::~KeepAwake() {
  queue_.post([inhibitor = inhibitor_] { inhibitor->end(); });
}

}  // namespace qel
