#include "Support/Keyring.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Support/Wait.h"

namespace qel::test {
namespace {

CommandResult call(const std::string& destination, const std::string& request) {
  return shell(
      fmt::format("dbus-send --session --print-reply=literal --dest={} {} 2>&1", destination, request));
}

std::optional<pid_t> daemonOnBus() {
  const auto reply = call("org.freedesktop.DBus",
                          "/ org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets");
  if (reply.status != 0) return std::nullopt;
  return std::stoi(reply.output.substr(reply.output.rfind(' ')));
}

bool isUnlocked() {
  return call("org.freedesktop.secrets",
              "/org/freedesktop/secrets/aliases/default org.freedesktop.DBus.Properties.Get "
              "string:org.freedesktop.Secret.Collection string:Locked")
             .output.find("boolean false") != std::string::npos;
}

}  // namespace

Keyring::Keyring() {
  restart();
}

void Keyring::restart() {
  stop();
  const auto start = [&] {
    daemon_.emplace(
        fmt::format("XDG_DATA_HOME={0} XDG_RUNTIME_DIR={0} exec gnome-keyring-daemon --foreground --unlock "
                    "--components=secrets "
                    "< <(printf {0}) 2>&1",
                    home_.path().string()));
  };
  start();
  // The daemon may abort when a caller's first message reads a property before the daemon has registered
  // that caller, as our probe's does. It then starts again.
  EXPECT_TRUE(waitUntil([&] {
    if (daemon_->status()) start();
    return isUnlocked();
  })) << daemon_->output();
}

void Keyring::stop() {
  if (daemon_) {
    daemon_.reset();
  } else if (const auto desktops = daemonOnBus()) {
    kill(*desktops, SIGTERM);
  }
  EXPECT_TRUE(waitUntil([] { return !daemonOnBus(); }));
}

void Keyring::lock() {
  call("org.freedesktop.secrets",
       "/org/freedesktop/secrets org.freedesktop.Secret.Service.Lock "
       "array:objpath:/org/freedesktop/secrets/collection/login");
  EXPECT_FALSE(isUnlocked());
}

void Keyring::freeze() {
  daemon_->signal(SIGSTOP);
}

}  // namespace qel::test
