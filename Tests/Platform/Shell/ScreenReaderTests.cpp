/*
 * Runs an accessibility bus, plays the screen reader on it and follows one announcement to its
 * listener. The bus alone must not count as a reader; the ScreenReaderEnabled property makes the
 * difference.
 */
#include <gtest/gtest.h>

#include <QtDBus/QDBusInterface>
#include <regex>

#include "Platform/ScreenReader.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

TEST(ScreenReader, IsNoticedAndToldOfAnnouncements) {
  EXPECT_FALSE(screenReader::isRunning());
  const Process accessibility(
      "GSETTINGS_BACKEND=memory exec /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>&1");
  const std::string ask = "dbus-send --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus ";
  CommandResult address;
  // Repeated until the launcher answers; the reply that succeeds is also the bus address used
  // below.
  ASSERT_TRUE(waitUntil([&] { return (address = shell(ask + "org.a11y.Bus.GetAddress 2>&1")).status == 0; }));
  EXPECT_FALSE(screenReader::isRunning());

  shell(ask +
        "org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled "
        "variant:boolean:true");
  EXPECT_TRUE(waitUntil(screenReader::isRunning));

  // As a screen reader would: learn that something is shown, then ask for its name.
  const std::string bus = QString::fromStdString(address.output).trimmed().toStdString();
  QDBusInterface("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                 QDBusConnection::connectToBus(bus.c_str(), "reader"))
      .call("RegisterEvent", "object:state-changed:showing");
  const Process events("exec dbus-monitor --address " + bus + " member=StateChanged");
  std::smatch source;
  std::string heard;
  ASSERT_TRUE(waitUntil([&] {
    // Announced anew each round, since one made before the monitor listens would go unheard.
    screenReader::announce("已复制");
    // The matches in source point into heard, so it has to outlive the lambda and stay unchanged
    // until they are read.
    heard = events.output();
    return std::regex_search(heard, source,
                             std::regex(R"(sender=(\S+).* path=([^;]+);.*\n +string "showing")"));
  })) << heard
      << accessibility.output();
  // The signal carries no text, so the name is asked of the sender and object path that the match
  // captured.
  const auto name = shell(
      "dbus-send --print-reply=literal --bus=" + bus + " --dest=" + source.str(1) + " " + source.str(2) +
      " org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible string:Name");
  EXPECT_TRUE(name.output.ends_with("已复制")) << name.output;
}

}  // namespace
}  // namespace qel::test
