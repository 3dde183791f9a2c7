#include "Platform/ScreenReader.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>

#include "Platform/Linux/Shell/SessionBus.h"

namespace qel::screenReader {
namespace {

/// A notification that has no place on the screen and exists only to be read out.
class Announcement : public QAccessibleInterface {
 public:
  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QRect rect() const override { return {}; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? text_ : QString();
  }
  void setText(QAccessible::Text, const QString& text) override { text_ = text; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

 private:
  QString text_;
};

}  // namespace

bool isRunning() {
  const auto bus = sessionBus();
  if (!bus) return false;
  auto question = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                 "org.freedesktop.DBus.Properties", "Get");
  question << "org.a11y.Status"
           << "ScreenReaderEnabled";
  question.setAutoStartService(false);
  constexpr int limitMillis = 250;
  const QDBusReply<QDBusVariant> reply = bus->call(question, QDBus::Block, limitMillis);
  return reply.isValid() && reply.value().variant().toBool();
}

void announce(const std::string& text) {
  // Qt owns the interface once it is registered.
  static const QAccessible::Id id = QAccessible::registerAccessibleInterface(new Announcement);
  QAccessibleInterface* const announcement = QAccessible::accessibleInterface(id);
  announcement->setText(QAccessible::Name, QString::fromStdString(text));

  // Screen readers speak a notification when it is shown; Qt passes the alert on only where one exists.
  for (const auto kind : {QAccessible::Alert, QAccessible::ObjectShow}) {
    QAccessibleEvent event(announcement, kind);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace qel::screenReader
