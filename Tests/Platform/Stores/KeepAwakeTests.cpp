#include <gmock/gmock.h>

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVirtualObject>
#include <map>
#include <mutex>

#include "Platform/KeepAwake.h"
#include "Platform/Linux/XConnection.h"
#include "Support/Wait.h"

#include <X11/extensions/scrnsaver.h>

namespace qel::test {
namespace {

TEST(KeepAwake, HoldsOffTheServersScreenSaverUntilTheLastOneIsDropped) {
  const auto connection = XConnection::open();
  Display* const display = connection->display();
  const auto saverIsOn = [&] {
    XScreenSaverInfo info{};
    XScreenSaverQueryInfo(display, connection->root(), &info);
    return info.state == ScreenSaverOn;
  };
  // The request is made in the background; until it has arrived, the saver may still win.
  const auto staysAwake = [&] {
    // Ends a running saver and restarts the idle count, so the 1800ms below outlast the full
    // one-second timeout set further down.
    XResetScreenSaver(display);
    XForceScreenSaver(display, ScreenSaverReset);
    return !waitUntil(saverIsOn, 1800ms);
  };
  XSetScreenSaver(display, 1, 0, DefaultBlanking, DefaultExposures);

  std::optional<KeepAwake> first(std::in_place, "first"), second(std::in_place, "second");
  // An attempt that fails because the request had not arrived yet is simply made again.
  EXPECT_TRUE(waitUntil(staysAwake));
  first.reset();
  EXPECT_TRUE(waitUntil(staysAwake));
  second.reset();
  EXPECT_TRUE(waitUntil(saverIsOn));

  // A timeout of 0 turns the saver off again for whatever uses this server next.
  XSetScreenSaver(display, 0, 0, DefaultBlanking, DefaultExposures);
  XForceScreenSaver(display, ScreenSaverReset);
}

/// The private desktop has no session manager, so this stands in for one.
class SessionScreenSaver : public QDBusVirtualObject {
 public:
  SessionScreenSaver() {
    // The object comes before the name, so whoever sees the name finds something that answers.
    bus_.registerVirtualObject("/org/freedesktop/ScreenSaver", this);
    bus_.registerService("org.freedesktop.ScreenSaver");
  }
  ~SessionScreenSaver() override {
    bus_.unregisterService("org.freedesktop.ScreenSaver");
    bus_.unregisterObject("/org/freedesktop/ScreenSaver");
  }

  std::vector<std::string> reasons() {
    // Guards inhibitions_ and lastCookie_, as calls may be handled in another thread than the
    // test's.
    const std::lock_guard lock(mutex_);
    std::vector<std::string> reasons;
    for (const auto& [cookie, reason] : inhibitions_) reasons.push_back(reason);
    return reasons;
  }

 private:
  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override {
    const std::lock_guard lock(mutex_);
    // The signature is checked first, so both arguments exist; the second is the reason. Cookies
    // count up from 1.
    if (call.member() == "Inhibit" && call.signature() == "ss") {
      inhibitions_[++lastCookie_] = call.arguments()[1].toString().toStdString();
      return bus.send(call.createReply(lastCookie_));
    }
    if (call.member() == "UnInhibit" && call.signature() == "u")
      inhibitions_.erase(call.arguments()[0].toUInt());
    // Other calls, and an unknown cookie, get an empty reply too, so no caller is left waiting.
    return bus.send(call.createReply());
  }

  // A named connection of its own, apart from the shared session connection.
  QDBusConnection bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "session manager");
  std::mutex mutex_;
  std::map<uint, std::string> inhibitions_;
  uint lastCookie_ = 0;
};

TEST(KeepAwake, InhibitsTheSessionsIdleTimerForAsLongAsItLives) {
  SessionScreenSaver session;
  std::optional<KeepAwake> awake(std::in_place, "正在被控制");
  EXPECT_TRUE(waitUntil([&] { return session.reasons() == std::vector<std::string>{"正在被控制"}; }));
  awake.reset();
  EXPECT_TRUE(waitUntil([&] { return session.reasons().empty(); }));
}

}  // namespace
}  // namespace qel::test
